/*
 * Reads three environment variables into optional settings and lays them over the desktop's.
 * FromEnvironment runs Choice for each variable: a known value is returned and noted in said_, an
 * unknown one is added to the problems and leaves its setting undecided. Apply then replaces the
 * decided settings, and Describe joins the notes.
 */
#include "engine/AppearanceOverrides.h"

#include <cstdlib>

#include "engine/Log.h"

namespace eng {
namespace {

// The variable's choice between its two values, or none (with a problem when it is set to
// something else).
std::optional<bool> Choice(const std::function<const char*(const char*)>& get, const char* name,
                           const char* yes, const char* no, std::vector<std::string>& problems,
                           std::vector<std::string>& said) {
    const char* value = get(name);
    // Unset and empty count alike: no choice and no problem.
    if (!value || !*value) return std::nullopt;
    const std::string v = value;
    // The match is exact, so "Dark" is reported as a problem.
    if (v == yes || v == no) {
        said.push_back(std::string(name) + "=" + v);
        return v == yes;
    }
    problems.push_back(std::string(name) + "=" + log::EscapeControls(v) + " is neither " + yes +
                       " nor " + no + "; the desktop decides");
    return std::nullopt;
}

}  // namespace

AppearanceOverrides AppearanceOverrides::FromEnvironment(
    const std::function<const char*(const char*)>& get) {
    const std::function<const char*(const char*)> read =
        get ? get : [](const char* name) -> const char* { return std::getenv(name); };
    AppearanceOverrides o;
    o.dark = Choice(read, "KINROW_APPEARANCE", "dark", "light", o.problems, o.said_);
    o.moreContrast = Choice(read, "KINROW_CONTRAST", "more", "normal", o.problems, o.said_);
    o.reducedMotion = Choice(read, "KINROW_REDUCED_MOTION", "1", "0", o.problems, o.said_);
    return o;
}

Appearance::Settings AppearanceOverrides::Apply(Appearance::Settings desktop) const {
    // The test is whether a choice exists, not what it is: KINROW_APPEARANCE=light holds false and
    // still turns a dark desktop light.
    if (dark) desktop.dark = *dark;
    if (moreContrast) desktop.moreContrast = *moreContrast;
    if (reducedMotion) desktop.reducedMotion = *reducedMotion;
    return desktop;
}

std::string AppearanceOverrides::Describe() const {
    std::string out;
    // The space goes in only once `out` has text, so a single entry has none around it.
    for (const std::string& s : said_)
        out += (out.empty() ? "" : " ") + s;
    return out;
}

}  // namespace eng
