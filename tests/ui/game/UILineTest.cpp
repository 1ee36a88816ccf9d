// The winning line: which cells it joins, its colour, length, thickness and rotation for every
// direction, the log line it writes, and a draw or an unnamed template drawing nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/DataSetting.h"
#include "rules/DataBoard.h"
#include "support/DesktopRecorder.h"
#include "ui/dialogs/UITipGameScore.h"
#include "ui/game/UIGameTestSupport.h"
#include "ui/game/UILine.h"
#include "ui/templates/PrefabViews.h"

namespace {

// One finished round and the line it must draw. first and last are the lowest and highest winning
// cells whatever the order of play, so X on 8, 0, 4 gives 0 and 8. lengthInCells spans their
// centres: 2 for three in a row, 2.8284 (2 times the root of 2) on a diagonal. rotation is in
// degrees.
struct LineCase {
    const char* name;
    int rowNum, linkNum;
    std::vector<int> moves;  // alternately X (who opens a fresh game) and O
    const char* lineName;
    const char* pointName;
    int first, last;
    float lengthInCells;
    float rotation;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class UILineDrawn : public UIGameTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(UILineDrawn, JoinsTheLowestAndHighestWinningCells) {
    const LineCase& t = GetParam();
    UIGame& game = OpenTwoPlayers(t.rowNum, t.linkNum);
    for (int cell : t.moves)
        ClickCell(cell);
    ASSERT_TRUE(DataBoard::Instance()->isEnd());
    const auto& line = game.Line();
    // The bar comes first, then the markers on the first and last cell; asserted because the
    // checks below index all three.
    ASSERT_EQ(line.size(), 3u);
    const float c = game.mCanvas->LocalRect().w / float(t.rowNum);
    EXPECT_EQ(line[0]->Name(), t.lineName);
    EXPECT_EQ(line[1]->Name(), t.pointName);
    EXPECT_EQ(line[2]->Name(), t.pointName);
    EXPECT_EQ(line[0]->Parent(), game.mLineArea);

    // The tolerance covers the table's four decimals: with cells of 226.667, 2.8284 falls about
    // 0.006 short of the exact diagonal.
    EXPECT_NEAR(line[0]->sizeDelta.x, t.lengthInCells * c, 1e-2);
    // Thickness scales with the cell: kLineHeight applies at a side of 240, so 226.667 gives about
    // 0.944 of it.
    EXPECT_NEAR(line[0]->sizeDelta.y, PrefabViews::kLineHeight * c / 240.0f, 1e-3);
    EXPECT_NEAR(line[0]->rotation, t.rotation, 1e-3);
    const eng::Vec2 begin = UIGame::CellPosition(t.first, t.rowNum, c);
    const eng::Vec2 end = UIGame::CellPosition(t.last, t.rowNum, c);
    EXPECT_EQ(line[0]->anchoredPosition, begin);
    EXPECT_EQ(line[1]->anchoredPosition, begin);
    EXPECT_EQ(line[2]->anchoredPosition, end);
    for (eng::Node* marker : {line[1], line[2]})
        EXPECT_EQ(marker->sizeDelta, (eng::Vec2{c, c}));

    // Placed in the line area, the bar starts on the first cell's centre on the board.
    scene.UpdateLayout();
    // Read only after UpdateLayout has placed the new bar. One check serves every direction
    // because LocalRect leaves the rotation out.
    const eng::Rect firstCell = game.Cells()[std::size_t(t.first)]->GetNode().LocalRect();
    const eng::Rect bar = line[0]->LocalRect();
    EXPECT_NEAR(bar.x, firstCell.Center().x, 1e-2);
    EXPECT_NEAR(bar.y + bar.h * 0.5f, firstCell.Center().y, 1e-2);
}

// Angles run from the lower index to the higher: 0 along a row, 270 down a column, -45 and 225 on
// the diagonals, each less 0.0456. The loser must not finish first: on 9 x 9, O holds 77 to 80,
// one short of five.
INSTANTIATE_TEST_SUITE_P(
    Directions, UILineDrawn,
    ::testing::Values(
        LineCase{"OMiddleRow",
                 3,
                 3,
                 {0, 3, 1, 4, 8, 5},
                 "Line_blue",
                 "Point_blue",
                 3,
                 5,
                 2.0f,
                 -0.0456f},
        LineCase{
            "XMiddleColumn", 3, 3, {1, 0, 4, 2, 7}, "Line_red", "Point_red", 1, 7, 2.0f, 269.9544f},
        LineCase{"XMainDiagonalInAnyOrder",
                 3,
                 3,
                 {8, 1, 0, 2, 4},
                 "Line_red",
                 "Point_red",
                 0,
                 8,
                 2.8284f,
                 -45.0456f},
        LineCase{"XOtherDiagonal",
                 3,
                 3,
                 {6, 0, 4, 1, 2},
                 "Line_red",
                 "Point_red",
                 2,
                 6,
                 2.8284f,
                 224.9544f},
        LineCase{"NineByNineOtherDiagonal",
                 9,
                 5,
                 {36, 80, 28, 79, 20, 78, 12, 77, 4},
                 "Line_red",
                 "Point_red",
                 4,
                 36,
                 5.6569f,
                 224.9544f},
        LineCase{"NineByNineRow",
                 9,
                 5,
                 {4, 80, 3, 79, 2, 78, 1, 77, 0},
                 "Line_red",
                 "Point_red",
                 0,
                 4,
                 4.0f,
                 -0.0456f}),
    [](const auto& info) { return std::string(info.param.name); });

// Cell 3 starts the middle row, so with cells of 226.667 the bar begins half a cell across and one
// and a half down, (113.3, -340.0), and is two cells long, 453.333.
TEST_F(UIGameTest, TheLineWritesOneLogLineOfItsTenPieces) {
    OpenTwoPlayers();
    eng::log::ClearCapture();
    for (int cell : {0, 3, 1, 4, 8, 5})
        ClickCell(cell);
    const auto lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "parent: LineArealinePreName: Line_bluelineLength: 453.333 rad: "
                        "-0.0456257anchoredPosition(113.3, -340.0)"),
              lines.end());
}

TEST_F(UIGameTest, TheLineSoundsOnlyWithSoundOn) {
    for (bool sound : {false, true}) {
        SCOPED_TRACE(sound);
        OpenTwoPlayers();
        DataSetting::Instance()->SetGameSound(sound);
        // Whichever side opens takes 0, 1 and 2, so each pass ends with a line.
        for (int cell : {0, 3, 1, 4, 2})
            ClickCell(cell);
        ASSERT_EQ(Game().Line().size(), 3u);
        // The line is already drawn, but its sound is expected in the next frame; clearing here
        // keeps sounds of the moves out of the count.
        test::ClearRecorded();
        Frames(1);
        const auto& played = test::RecordedPlays();
        EXPECT_EQ(std::count(played.begin(), played.end(), "sounds/line.wav"), sound ? 1 : 0);
        ctrl->uiTipGameScore->Close(false, false, nullptr);
        Game().Close(false, false, nullptr);
        // No frame has run since Close, so the line must be gone by the time it returns.
        EXPECT_EQ(Game().mLineArea->ChildCount(), 0u);
        ctrl = nullptr;
        scene.Reload();
    }
}

TEST_F(UIGameTest, AnUnnamedLineDrawsNothingAndLogsNothing) {
    BuildAndStart();
    eng::Node& area = scene.CreateNode("Area");
    // Cleared after the start, whose own log lines would break the check for an empty log.
    eng::log::ClearCapture();
    const auto views =
        UILine::DrawLine(area, "", {10.0f, 10.0f}, "", 100.0f, 1.0f, 0.0f, {0, 0}, {1, 1});
    EXPECT_TRUE(views.empty());
    EXPECT_EQ(area.ChildCount(), 0u);
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
