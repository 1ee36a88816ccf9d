#pragma once
// A fresh scene, a fixed seed and a captured log for one test; nothing leaks between tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/backend/headless/HeadlessLoop.h"

class SceneTest : public ::testing::Test {
  protected:
    SceneTest() : loop(scene) {
        eng::log::ConfigureConsoleOnly(eng::log::Level::off);
        eng::log::StartCapture(eng::log::Level::info);
        eng::random::Seed(12345);
    }
    ~SceneTest() override { eng::log::StopCapture(); }

    // Texts of the captured lines at `level`.
    std::vector<std::string> Lines(eng::log::Level level = eng::log::Level::info) const {
        std::vector<std::string> out;
        for (auto& line : eng::log::CapturedLines())
            if (line.level == level) out.push_back(line.text);
        return out;
    }
    std::vector<std::string> AllLines() const {
        std::vector<std::string> out;
        for (auto& line : eng::log::CapturedLines())
            out.push_back(line.text);
        return out;
    }

    void Frames(int n = 1) { loop.RunFrames(std::uint64_t(n)); }

    eng::Scene scene;
    eng::HeadlessLoop loop;
};
