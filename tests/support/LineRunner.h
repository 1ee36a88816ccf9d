#pragma once
// Drives a game scene through the automation runner one line at a time, as a program on a pipe
// would, and hands back each query's answer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/ScriptRunner.h"
#include "engine/Scene.h"

class LineRunner {
  public:
    using Json = nlohmann::json;

    explicit LineRunner(eng::Scene& scene, const char* scriptName = "test")
        : runner_(scene, out_, err_, scriptName) {}

    // Carries out `line` (a failure is a test failure naming it); its JSON answer, or null for
    // a command that prints none.
    Json Do(const std::string& line) {
        out_.str("");
        bool quit = false;
        std::string error;
        EXPECT_TRUE(runner_.Execute(line, quit, error)) << line << ": " << error;
        const std::string text = out_.str();
        return text.empty() ? Json() : Json::parse(text);
    }

    // Whether a `state` answer lists `dialog` as active.
    static bool Shows(const Json& state, const char* dialog) {
        for (const auto& name : state["dialogs"])
            if (name == dialog) return true;
        return false;
    }

  private:
    std::ostringstream out_, err_;
    ScriptRunner runner_;
};
