#pragma once
// The environment's say over the appearance, ahead of the desktop's: KINROW_APPEARANCE=dark or
// light, KINROW_CONTRAST=more or normal, KINROW_REDUCED_MOTION=1 or 0. For tests, and for
// players whose desktop has no settings portal. A variable that is set to anything else is
// reported and has no say.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Appearance.h"

namespace eng {

class AppearanceOverrides {
  public:
    // Reads the three variables through `get` (getenv by default).
    static AppearanceOverrides FromEnvironment(
        const std::function<const char*(const char*)>& get = nullptr);

    // `desktop` with every setting the environment decides replaced.
    Appearance::Settings Apply(Appearance::Settings desktop) const;
    // Whether the environment decides every setting (the desktop need not be asked).
    bool DecidesAll() const { return dark && moreContrast && reducedMotion; }
    bool DecidesAny() const { return dark || moreContrast || reducedMotion; }
    // "KINROW_APPEARANCE=dark KINROW_CONTRAST=more": the variables that have a say.
    std::string Describe() const;

    std::optional<bool> dark, moreContrast, reducedMotion;
    // One message per variable set to a value it does not know.
    std::vector<std::string> problems;

  private:
    std::vector<std::string> said_;
};

}  // namespace eng
