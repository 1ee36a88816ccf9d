// The board view: cell geometry for every board side, the goal icon, and the placing sound that
// follows the sound setting at every piece.
#include <gtest/gtest.h>

#include "data/DataSetting.h"
#include "support/DesktopRecorder.h"
#include "ui/dialogs/UITipGameScore.h"
#include "ui/game/UIGameTestSupport.h"

namespace {

// Counts the placing clip alone among the plays recorded since the last clear, so other sounds
// cannot disturb the tests.
int PlacingSounds() {
    int count = 0;
    for (const auto& clip : test::RecordedPlays())
        if (clip == "sounds/place.wav") ++count;
    return count;
}

class UICellGeometry : public UIGameTest, public ::testing::WithParamInterface<int> {};

TEST_P(UICellGeometry, CellsFillTheBoardSquareRowByRowFromTheTopLeft) {
    const int n = GetParam();
    // The line length is capped at 5 and never exceeds the side: side 3 plays with 3, side 9 with
    // 5.
    UIGame& game = OpenTwoPlayers(n, std::min(n, 5));
    const eng::Rect board = game.mCellsList->LocalRect();
    // The canvas width serves for both directions, as the board must be square.
    const float side = game.mCanvas->LocalRect().w;
    EXPECT_FLOAT_EQ(board.w, side);
    EXPECT_FLOAT_EQ(board.h, side);
    EXPECT_EQ(game.mLineArea->LocalRect(), board);
    ASSERT_EQ(game.Cells().size(), std::size_t(n * n));
    const float c = side / float(n);

    // The cell rectangles come from the layout, so a pass is run before they are read.
    scene.UpdateLayout();
    float rowWidth = 0.0f;
    for (int i = 0; i < n * n; ++i) {
        const UICell& cell = *game.Cells()[std::size_t(i)];
        EXPECT_EQ(cell.cellIndex(), i);
        // The sibling order has to match the cell index, or the layout would put cells in the
        // wrong places.
        EXPECT_EQ(cell.GetNode().SiblingIndex(), std::size_t(i));
        const eng::Rect r = cell.GetNode().LocalRect();
        EXPECT_FLOAT_EQ(r.w, c);
        EXPECT_FLOAT_EQ(r.h, c);
        // Sums the first row only, to show that n cells fill the width without a gap or overhang.
        if (i < n) rowWidth += r.w;
        // Centre measured from the board's top-left corner, y upward.
        const eng::Vec2 centre{r.Center().x - board.x, r.Center().y - (board.y + board.h)};
        // Compares the laid-out centre with the computed one, so the two ways of locating a cell
        // cannot drift apart.
        const eng::Vec2 expected = UIGame::CellPosition(i, n, c);
        EXPECT_NEAR(centre.x, expected.x, 1e-3) << i;
        EXPECT_NEAR(centre.y, expected.y, 1e-3) << i;
    }
    EXPECT_NEAR(rowWidth, side, 1e-3);

    // The corners: cell 0 top left, n - 1 top right, n * n - 1 bottom right.
    const auto rectOf = [&](int i) { return game.Cells()[std::size_t(i)]->GetNode().LocalRect(); };
    // With y pointing up, a top edge is y plus height and a bottom edge is y itself. The tolerance
    // covers float rounding in these sums.
    EXPECT_NEAR(rectOf(0).x, board.x, 1e-3);
    EXPECT_NEAR(rectOf(0).y + c, board.y + board.h, 1e-3);
    EXPECT_NEAR(rectOf(n - 1).x + c, board.x + board.w, 1e-3);
    EXPECT_NEAR(rectOf(n * n - 1).y, board.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Sides, UICellGeometry, ::testing::Values(3, 4, 9));

// Index 36 on a side of 9 is row 4, column 0. With 80-wide cells its centre is at x = 0.5 * 80 =
// 40 and y = -(4.5 * 80) = -360.
TEST(UIGameCellPosition, CentresFollowTheRowMajorIndex) {
    struct Case {
        int index, n;
        float c;
        eng::Vec2 expected;
    };
    const Case cases[] = {
        {0, 3, 240.0f, {120.0f, -120.0f}}, {2, 3, 240.0f, {600.0f, -120.0f}},
        {3, 3, 240.0f, {120.0f, -360.0f}}, {8, 3, 240.0f, {600.0f, -600.0f}},
        {80, 9, 80.0f, {680.0f, -680.0f}}, {36, 9, 80.0f, {40.0f, -360.0f}},
    };
    for (const Case& t : cases) {
        const eng::Vec2 p = UIGame::CellPosition(t.index, t.n, t.c);
        EXPECT_FLOAT_EQ(p.x, t.expected.x) << t.index << " on " << t.n;
        EXPECT_FLOAT_EQ(p.y, t.expected.y) << t.index << " on " << t.n;
    }
}

TEST_F(UIGameTest, TheGoalIconMatchesTheLineLengthAndDefaultsToThree) {
    struct Case {
        int rowNum, linkNum;
        const char* shown;
    };
    // The last case asks for length 6, which has no icon of its own, so Goal3 must show.
    const Case cases[] = {{3, 3, "Goal3"}, {6, 4, "Goal4"}, {9, 5, "Goal5"}, {7, 6, "Goal3"}};
    BuildAndStart();
    ctrl->uiMenu->Close(false, false, nullptr);
    for (const Case& t : cases) {
        ctrl->StartFightGame(std::make_shared<DataLevel>(t.rowNum, t.linkNum));
        Settle();
        // All three icons are checked each time, so one left on from the previous level fails the
        // test.
        for (const char* icon : {"Goal3", "Goal4", "Goal5"})
            EXPECT_EQ(At(std::string("UIGame/") + icon).ActiveSelf(), std::string(icon) == t.shown)
                << "LinkNum " << t.linkNum << ", " << icon;
        // The next pass starts another game, so this screen is closed first.
        Game().Close(false, false, nullptr);
    }
}

TEST_F(UIGameTest, PiecesSoundOnlyWhileSoundIsOnReadAtEveryPiece) {
    OpenTwoPlayers();
    DataSetting::Instance()->SetGameSound(false);
    // Cleared after the game has opened, so that only sounds from the clicks below are counted.
    test::ClearRecorded();
    ClickCell(0);
    // The piece did land, so the silence comes from the setting and not from a refused click.
    EXPECT_EQ(Shown(), "X........");
    EXPECT_EQ(PlacingSounds(), 0);

    // Switched on during the round: the next piece is heard.
    DataSetting::Instance()->SetGameSound(true);
    ClickCell(1);
    EXPECT_EQ(PlacingSounds(), 1);

    // Clearing the board for a replay plays nothing.
    ctrl->TryAgain();
    Frames(1);
    EXPECT_EQ(Shown(), ".........");
    EXPECT_EQ(PlacingSounds(), 1);
}

TEST_F(UIGameTest, ACellReportsAClickOnlyWhileEmptyAndOnlyToItsCallback) {
    BuildAndStart();
    eng::Node& parent = scene.CreateNode("Holder");
    // No cell has index -1, so it marks "nothing reported".
    int reported = -1;
    // The callback holds a reference to the local above, which must outlive every click on this
    // cell.
    UICell* cell = UICell::Create(parent, 7, [&reported](UICell& c) { reported = c.cellIndex(); });
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->pieces(), Define::Pieces::empty);
    EXPECT_FALSE(cell->Opieces->ActiveSelf());
    EXPECT_FALSE(cell->Xpieces->ActiveSelf());
    cell->OnCellClick();
    EXPECT_EQ(reported, 7);

    // Reset, because the 7 from the first click would otherwise hide whether the second one
    // reported.
    reported = -1;
    cell->SetPiece(Define::Pieces::O);
    EXPECT_TRUE(cell->Opieces->ActiveSelf());
    EXPECT_FALSE(cell->Xpieces->ActiveSelf());
    cell->OnCellClick();
    EXPECT_EQ(reported, -1);

    UICell* silent = UICell::Create(parent, 0, nullptr);
    ASSERT_NE(silent, nullptr);
    silent->OnCellClick();  // no callback: dropped
    // The node can still be asked for its state right after this call, and it must already count
    // as destroyed.
    silent->DestroyItself();
    EXPECT_TRUE(silent->GetNode().IsDestroyed());
}

}  // namespace
