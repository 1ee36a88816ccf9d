// The frame loop's order, starts, routines and deferred destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestScene.h"

namespace {

// Records every hook into a shared journal.
class Recorder : public eng::Component {
  public:
    // The journal is kept by reference, so several recorders write to one list and their entries
    // show the order of hooks across nodes.
    Recorder(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(tag) {}
    int ticks = 0;
    int flag = 0;  // set by routines
    // Frame number of the first tick that found flag set, or -1 before that. Later ticks leave it
    // alone.
    int flagSeenAtTick = -1;
    // Runs last in OnTick, after ticks is raised and the tick is noted, so a callback that tests
    // for ticks == 2 acts within the second tick.
    std::function<void(Recorder&)> onTick;

    void Note(const std::string& what) { journal_.push_back(tag_ + ":" + what); }

  protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnTick() override {
        ++ticks;
        if (flag && flagSeenAtTick < 0) flagSeenAtTick = int(GetScene().FrameCount());
        Note("tick");
        if (onTick) onTick(*this);
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

  private:
    std::vector<std::string>& journal_;
    std::string tag_;
};

// The coroutine keeps a reference and a pointer, so both targets must outlive the wait. If the
// routine is ended while waiting, nothing after co_await runs and the caller's -1 stays in place.
eng::Routine SetFlagAfter(Recorder& r, double seconds, int* resumedAtFrame) {
    co_await eng::WaitSeconds{seconds};
    r.flag = 1;
    *resumedAtFrame = int(r.GetScene().FrameCount());
}

// Copies the tick count at the moment of resuming, which tells the caller which ticks had already
// run by then.
eng::Routine EndOfFrame(Recorder& r, int* ticksAtResume) {
    co_await eng::WaitEndOfFrame{};
    *ticksAtResume = r.ticks;
}

// The journal must outlive the scene, whose teardown still writes to it.
struct JournalHolder {
    std::vector<std::string> journal;
};

// Bases are built left to right and destroyed in reverse, so JournalHolder has to be named first:
// the scene in SceneTest is then torn down while the journal still exists.
class FrameLoopTest : public JournalHolder, public SceneTest {
  protected:
    // Puts a Recorder on a new node, at the root of the scene or under parent. Its create and
    // enable entries are in the journal before this returns; start waits for a frame.
    Recorder& Make(const std::string& tag, eng::Node* parent = nullptr) {
        eng::Node& node = parent ? parent->CreateChild(tag) : scene.CreateNode(tag);
        return node.AddComponent<Recorder>(journal, tag);
    }
};

TEST_F(FrameLoopTest, HooksRunInOrderAndStartRunsOnceBeforeFirstTick) {
    Make("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:enable"}));
    Frames(2);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:tick", "a:tick"}));
}

TEST_F(FrameLoopTest, TicksRunInTreeOrder) {
    Recorder& a = Make("a");
    Make("b");
    // a1 is made after b but sits under a, so creation order and tree order differ and the
    // expected journal can tell them apart.
    Make("a1", &a.GetNode());
    Frames(1);
    // The first frame also noted the starts. Clearing here leaves just the ticks of the second
    // frame to compare.
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:tick", "a1:tick", "b:tick"}));
}

TEST_F(FrameLoopTest, WaitSecondsResumesAfterTheTicksOfItsFrame) {
    Recorder& r = Make("a");
    Frames(1);  // time 1/60
    int resumedAt = -1;
    r.StartRoutine(SetFlagAfter(r, 0.5, &resumedAt));
    // Boundaries on both sides: nothing after 29 frames (0.483 s), the change in frame 30 (0.5 s).
    Frames(29);
    EXPECT_EQ(r.flag, 0);
    Frames(1);
    EXPECT_EQ(r.flag, 1);
    // What the routine set after the ticks of its frame is first seen by the next frame's tick.
    Frames(1);
    // Started after frame 1, the routine resumes in frame 31. That frame's tick had already run
    // with flag at 0, so the tick of frame 32 is the first to see it.
    EXPECT_EQ(r.flagSeenAtTick, resumedAt + 1);
}

TEST_F(FrameLoopTest, ZeroAndNegativeWaitsResumeInTheNextRoutinePhase) {
    Recorder& r = Make("a");
    Frames(1);
    int at0 = -1, atNeg = -1;
    r.StartRoutine(SetFlagAfter(r, 0.0, &at0));
    r.StartRoutine(SetFlagAfter(r, -1.0, &atNeg));
    // Even a wait that is already over does not run on inside StartRoutine; the flag stays 0 until
    // a frame is stepped.
    EXPECT_EQ(r.flag, 0);
    Frames(1);
    // Frame 1 was over before the routines started, so the next routine phase belongs to frame 2.
    EXPECT_EQ(at0, 2);
    EXPECT_EQ(atNeg, 2);
}

TEST_F(FrameLoopTest, WaitEndOfFrameResumesInTheSameFrameAfterTicks) {
    Recorder& r = Make("a");
    int ticksAtResume = -1;
    r.onTick = [&](Recorder& self) {
        // Started from inside the second and last tick. A resume put off to the next frame would
        // not happen within Frames(2) and would leave -1.
        if (self.ticks == 2) self.StartRoutine(EndOfFrame(self, &ticksAtResume));
    };
    Frames(2);
    EXPECT_EQ(ticksAtResume, 2);
}

TEST_F(FrameLoopTest, DeactivatingOrDestroyingTheOwnerEndsPendingRoutines) {
    Recorder& r = Make("a");
    Recorder& s = Make("b");
    Frames(1);
    int ra = -1, rb = -1;
    // A wait of 0.1 s is about six frames, so both routines are still pending when their owners
    // are switched off or destroyed.
    r.StartRoutine(SetFlagAfter(r, 0.1, &ra));
    s.StartRoutine(SetFlagAfter(s, 0.1, &rb));
    EXPECT_EQ(scene.PendingRoutineCount(), 2u);
    r.GetNode().SetActive(false);
    s.GetNode().Destroy();
    EXPECT_EQ(scene.PendingRoutineCount(), 0u);
    // Activating the node again must not revive its ended routine: 0.5 s is five times the wait,
    // and ra still has to be -1.
    r.GetNode().SetActive(true);
    loop.RunFor(0.5);
    EXPECT_EQ(ra, -1);
    EXPECT_EQ(rb, -1);
}

// Ending a routine from within takes effect at its next co_await. The statement after SetActive
// still runs, so after becomes true, but the second wait never resumes.
eng::Routine DeactivateOwnNode(Recorder& r, bool* after) {
    co_await eng::WaitSeconds{0.05};
    r.GetNode().SetActive(false);  // ends this very routine
    *after = true;
    co_await eng::WaitSeconds{0.05};
    r.flag = 99;  // never reached
}

TEST_F(FrameLoopTest, ARoutineMayEndItselfByDeactivatingItsNode) {
    Recorder& r = Make("a");
    Frames(1);
    bool after = false;
    r.StartRoutine(DeactivateOwnNode(r, &after));
    loop.RunFor(0.2);
    EXPECT_TRUE(after);
    EXPECT_EQ(scene.PendingRoutineCount(), 0u);
    // The node is active again and four times the second wait goes by, so a routine that was
    // merely held back would show itself by setting 99.
    r.GetNode().SetActive(true);
    loop.RunFor(0.2);
    EXPECT_NE(r.flag, 99);
}

TEST_F(FrameLoopTest, ANodeDestroyedDuringATickIsNotTickedAgainAndFreedAtFrameEnd) {
    Recorder& a = Make("a");
    Recorder& b = Make("b");
    // Turns empty as soon as the node is destroyed, so the later ticks of a find no target and do
    // not destroy it twice.
    eng::Ref<Recorder> bRef(&b);
    Frames(1);
    a.onTick = [&](Recorder&) {
        if (auto* target = bRef.Get()) target->GetNode().Destroy();
    };
    // Taken after frame 1. Since a ticks before b, b would still have had its turn in the second
    // frame if destruction did not take it out.
    const int bTicks = b.ticks;
    scene.Step(1.0 / 60.0, [&] {
        // Draw phase: detached at once, memory not yet freed.
        EXPECT_FALSE(bRef);
        // Reading b is allowed here only because its memory is freed after the draw phase. Once
        // Step returns the reference dangles, so the checks below go through the scene and the
        // journal.
        EXPECT_EQ(b.ticks, bTicks);
    });
    EXPECT_EQ(scene.FindRoot("b"), nullptr);
    EXPECT_EQ(journal.back(), "b:destroy");
}

TEST_F(FrameLoopTest, ANodeCreatedDuringATickStartsAndTicksFromTheNextFrame) {
    Recorder& a = Make("a");
    Frames(1);
    a.onTick = [&](Recorder& self) {
        // The count is 2 in one frame only, so a single late node is made.
        if (self.ticks == 2) Make("late");
    };
    Frames(1);
    // Create and enable ran within the tick, and nothing followed them in that frame: no start and
    // no tick.
    EXPECT_EQ(journal.back(), "late:enable");
    Frames(1);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "late:start"), journal.end());
    EXPECT_EQ(journal.back(), "late:tick");
}

TEST_F(FrameLoopTest, ReloadKeepsOnlyHolderNodes) {
    Recorder& kept = Make("kept");
    Make("gone");
    scene.KeepOnReload(kept.GetNode());
    scene.Reload();
    Frames(1);
    EXPECT_NE(scene.FindRoot("kept"), nullptr);
    EXPECT_EQ(scene.FindRoot("gone"), nullptr);
}

TEST_F(FrameLoopTest, QueriesCountLiveComponentsActiveOrNot) {
    Recorder& a = Make("a");
    Make("b").GetNode().SetActive(false);
    EXPECT_EQ(scene.CountComponents<Recorder>(), 2);
    EXPECT_EQ(scene.FindComponent<Recorder>(), &a);
    a.GetNode().Destroy();
    // The destroyed component leaves the count at once, with no frame stepped, while b is still
    // counted although its node is inactive.
    EXPECT_EQ(scene.CountComponents<Recorder>(), 1);
}

TEST_F(FrameLoopTest, PathsResolveNamesDepthFirstAndIndices) {
    eng::Node& root = scene.CreateNode("UIGame");
    eng::Node& panel = root.CreateChild("Panel");
    eng::Node& board = panel.CreateChild("Board");
    for (int i = 0; i < 3; ++i)
        board.CreateChild("Cell");
    // Board is a grandchild of UIGame, so a name is looked for below the direct children too and
    // Panel can be left out. A number picks a child from 0, so 2 is the last of the three cells.
    EXPECT_EQ(scene.FindPath("UIGame/Board"), &board);
    EXPECT_EQ(scene.FindPath("UIGame/Board/2"), board.Child(2));
    EXPECT_EQ(scene.FindPath("UIGame/Board/3"), nullptr);
    EXPECT_EQ(scene.FindPath("Nope/Board"), nullptr);
}

TEST_F(FrameLoopTest, PauseAndResumeReachActiveComponentsOncePerChange) {
    struct Pausable : eng::Component {
        int pauses = 0, resumes = 0;
        void OnAppPause() override { ++pauses; }
        void OnAppResume() override { ++resumes; }
    };
    auto& p = scene.CreateNode("p").AddComponent<Pausable>();
    scene.SetPaused(true);
    // Setting the same state again is no change, so pauses stays at 1.
    scene.SetPaused(true);
    scene.SetPaused(false);
    EXPECT_EQ(p.pauses, 1);
    EXPECT_EQ(p.resumes, 1);
}

}  // namespace
