// A loop that sleeps whenever the scene says no frame is needed must play exactly the game that
// a loop running every frame plays: the same log lines at the same scene times, for the same
// input at the same times. Both loops here step the real game scene on a virtual clock; the
// sleeping one follows the window loop's rule (NeedsFrame, NextWakeIn, SkipIdleTime).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/GameSceneTest.h"
#include "support/InputDriver.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// One thing the player does at a scene time: a click on a node, or a key.
struct Action {
    double at;
    std::string path;  // empty: the key
    eng::Key key = eng::Key::back;
};

// A log line and the scene time of the frame that wrote it.
using Timeline = std::vector<std::pair<long long, std::string>>;

class SleepingLoopTest : public GameSceneTest {
  protected:
    // Plays `actions` on a fresh game (fresh store, same seed) until `until` seconds; returns
    // what was logged, and when.
    Timeline Play(const std::vector<Action>& actions, double until, bool sleeping) {
        eng::PreferenceStore::SetCurrent(eng::PreferenceStore::InMemory());
        eng::random::Seed(12345);
        eng::log::StopCapture();
        eng::log::StartCapture(eng::log::Level::info);
        eng::Scene game;
        GameScene::Build(game);
        std::size_t next = 0, seen = 0;
        Timeline timeline;
        frames = 0;
        while (game.Time() < until) {
            // Asleep with no input to come and no routine waiting: nothing more can happen.
            if (sleeping && !game.NeedsFrame() && !SkipToNextFrameThatCanAct(game, actions, next))
                break;
            // Input reaches the first frame whose time has reached it, in both loops.
            while (next < actions.size() && actions[next].at <= game.Time() + kFrame + 1e-9)
                Push(game, actions[next++]);
            game.Step(kFrame);
            ++frames;
            const auto& lines = eng::log::CapturedLines();
            for (; seen < lines.size(); ++seen)
                timeline.emplace_back(std::llround(game.Time() * 1e6), lines[seen].text);
        }
        return timeline;
    }

    // Moves scene time over the frames that could not act: up to the frame before the next
    // input or the earliest routine's due time. False when neither will come.
    static bool SkipToNextFrameThatCanAct(eng::Scene& game, const std::vector<Action>& actions,
                                          std::size_t next) {
        auto framesUntil = [&](double delay) {
            return std::max(1.0, std::ceil(delay / kFrame - 1e-6));
        };
        double k = 1e9;
        if (const double wake = game.NextWakeIn(); wake >= 0.0) k = framesUntil(wake);
        if (next < actions.size()) k = std::min(k, framesUntil(actions[next].at - game.Time()));
        if (k >= 1e9) return false;
        game.SkipIdleTime((k - 1.0) * kFrame);
        return true;
    }

    static void Push(eng::Scene& game, const Action& action) {
        if (action.path.empty()) {
            game.GetInput().PushKey(action.key);
            return;
        }
        game.UpdateLayout();
        eng::Node* node = game.FindPath(action.path);
        if (!node) return;  // gone in both loops alike (a screen closed)
        test::QueueClick(game, *node);
    }

    std::uint64_t frames = 0;
};

// Level 1 to its result and a replay, with the options opened and closed over the game, then
// the back key out of the game; the cells are clicked whether or not they are still empty (a taken
// cell is refused the same way in both loops).
const std::vector<Action> kRound = {
    {1.0, "UIMenu/Levels"},     {2.0, "UILevel/Bars/0"},           {4.0, "UIGame/Board/4"},
    {5.5, "UIGame/Options"},    {6.5, "UITipOptions/Back"},        {7.2, "UIGame/Board/0"},
    {8.9, "UIGame/Board/8"},    {10.4, "UIGame/Board/2"},          {12.0, "UIGame/Board/6"},
    {13.5, "UIGame/Board/1"},   {15.0, "UIGame/Board/3"},          {16.5, "UIGame/Board/5"},
    {18.0, "UIGame/Board/7"},   {21.0, "UITipGameScore/TryAgain"}, {23.0, "UIGame/Board/4"},
    {25.0, "", eng::Key::back},
};

TEST_F(SleepingLoopTest, PlaysTheSameGameAtTheSameTimesAsALoopThatNeverSleeps) {
    const Timeline always = Play(kRound, 28.0, false);
    const std::uint64_t alwaysFrames = frames;
    const Timeline sleeping = Play(kRound, 28.0, true);

    auto count = [&](const std::string& text) {
        return std::count_if(always.begin(), always.end(),
                             [&](auto& line) { return line.second.find(text) == 0; });
    };
    ASSERT_GE(count("gameResult.winSide = "), 1) << "the script did not play a round to its end";
    ASSERT_GE(count("AI X turn, play on cell "), 3) << "the computer hardly played";
    ASSERT_EQ(sleeping.size(), always.size());
    for (std::size_t i = 0; i < always.size(); ++i) {
        ASSERT_EQ(sleeping[i], always[i]) << "line " << i << " differs (time in microseconds)";
    }
    // And it did sleep: most of the frames of an always-running loop were not needed.
    EXPECT_LT(frames * 3, alwaysFrames) << frames << " of " << alwaysFrames << " frames ran";
}

}  // namespace
