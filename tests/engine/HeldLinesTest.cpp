// Lines held back on a thread: they reach no sink until written out, then reach it in the order
// held, escaped as any line is; another thread's lines are not held.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace {

using eng::log::Level;

// Joins level and text into one string, such as "warn kept", so a single comparison checks level,
// text and order.
std::vector<std::string> Texts(const std::vector<eng::log::Captured>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines)
        out.push_back(std::string(eng::log::LevelName(line.level)) + " " + line.text);
    return out;
}

TEST(HeldLinesTest, HeldLinesWaitForTheirWriterAndKeepTheirOrder) {
    // The console is off, but the capture is a sink with a threshold of its own and still receives
    // lines.
    eng::log::ConfigureConsoleOnly(Level::off);
    eng::log::StartCapture(Level::info);
    eng::log::HeldLines held;
    std::thread worker([&held] {
        eng::log::HoldLinesOnThisThread(&held);
        eng::log::Info("first ", 1);
        eng::log::Warning("second\nline");
        // A flush on the holding thread does not let its lines out: the capture checked below has
        // none of them.
        eng::log::Flush();
        eng::log::Error("third");
        eng::log::HoldLinesOnThisThread(nullptr);
        eng::log::Info("not held");
    });
    // After the join this thread alone uses held, and "not held" is certain to come before the
    // writer's own line.
    worker.join();
    eng::log::Info("the writer's own");
    EXPECT_EQ(Texts(eng::log::CapturedLines()),
              (std::vector<std::string>{"info not held", "info the writer's own"}));
    EXPECT_FALSE(held.empty());

    // Emptied first, so that StopCapture returns just what WriteOut delivers.
    eng::log::ClearCapture();
    held.WriteOut();
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(Texts(eng::log::StopCapture()),
              (std::vector<std::string>{"info first 1", "warn second\\nline", "error third"}));
}

TEST(HeldLinesTest, LinesBelowTheThresholdAreNotHeld) {
    eng::log::ConfigureConsoleOnly(Level::off);
    eng::log::StartCapture(Level::warn);
    eng::log::HeldLines held;
    eng::log::HoldLinesOnThisThread(&held);
    eng::log::Info("skipped");
    eng::log::Warning("kept");
    // Holding ends before held goes out of scope, so the thread does not keep a pointer to a
    // destroyed object.
    eng::log::HoldLinesOnThisThread(nullptr);
    held.WriteOut();
    EXPECT_EQ(Texts(eng::log::StopCapture()), (std::vector<std::string>{"warn kept"}));
}

}  // namespace
