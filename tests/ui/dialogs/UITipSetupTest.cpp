// The two custom game setup dialogs: line lengths that fit the chosen board, the level record
// Play makes, the choice brought back into a shortened list, and choices that make no game.
#include <memory>
#include <optional>
#include <string>

#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Text.h"
#include "rules/DataLevel.h"
#include "support/GameSceneTest.h"
#include "support/InputDriver.h"
#include "ui/dialogs/SetupChoices.h"
#include "ui/dialogs/UIMenu.h"
#include "ui/dialogs/UITipOnePlayer.h"
#include "ui/dialogs/UITipTowPlayer.h"
#include "ui/game/UIGame.h"

namespace {

using Strings = std::vector<std::string>;

// A leading 1 or 2 takes the digit after it along: "10 x 10" gives 10 and "29 rows" gives 29,
// while "2 x 2" stops at the space and gives 2. The count must stand at the very start, so a
// leading space, a letter or empty text gives no value, which differs from "0", a count of 0.
TEST(SetupChoicesText, RowCountsAreReadFromTheStartOfTheSizeText) {
    struct Case {
        const char* text;
        std::optional<int> rows;
    };
    const Case cases[] = {
        {"3 x 3", 3},
        {"9 x 9", 9},
        {"10 x 10", 10},
        {"12", 12},
        {"29 rows", 29},
        // A first digit of 3 or more is the whole count.
        {"30 x 30", 3},
        {"2 x 2", 2},
        {"1", 1},
        {"0", 0},
        {"x3", std::nullopt},
        {"", std::nullopt},
        {" 3", std::nullopt},
    };
    for (const Case& c : cases) {
        // The check below is one line shared by every case; the trace puts the failing text into
        // the report.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SetupChoices::ReadRowNum(c.text), c.rows);
    }
}

// Unlike the row count, a line length must be the whole text: "3a" is refused, not read as 3.
// Signs and spaces are refused too, and 99999999999 gives no value because it does not fit a
// 32-bit int.
TEST(SetupChoicesText, LineLengthsAreReadWholeAndGradesExactly) {
    struct Length {
        const char* text;
        std::optional<int> length;
    };
    for (const Length& c :
         {Length{"3", 3}, Length{"5", 5}, Length{"12", 12}, Length{"", std::nullopt},
          Length{"3a", std::nullopt}, Length{" 3", std::nullopt}, Length{"-3", std::nullopt},
          Length{"99999999999", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SetupChoices::ReadLinkNum(c.text), c.length);
    }
    struct Grade {
        const char* text;
        Define::LevelGrade grade;
    };
    // A grade has no "unreadable" result. The match is case-sensitive and unknown text falls back
    // to easy, so "hard" in lower case reads as easy.
    for (const Grade& c :
         {Grade{"Easy", Define::LevelGrade::easy}, Grade{"Medium", Define::LevelGrade::medium},
          Grade{"Hard", Define::LevelGrade::hard}, Grade{"hard", Define::LevelGrade::easy},
          Grade{"", Define::LevelGrade::easy}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SetupChoices::ReadGrade(c.text), c.grade);
    }
}

// Drives a setup dialog by node path. Choices go through real clicks, while the helpers that read
// state look straight at the widgets.
class Setup : public GameSceneTest {
  protected:
    // Opens a setup dialog from the menu ("OnePlayer" or "TowPlayers").
    void Open(const std::string& menuControl) {
        // This builds the scene anew, so a test calls Open once and reopens the dialog by clicking
        // the menu again.
        BuildAndStart();
        Click("UIMenu/" + menuControl);
        Settle();
    }
    // Gives the live component, so a test can also rewrite option texts through it. The path must
    // name a node that carries a Dropdown, as the result is dereferenced unchecked.
    eng::Dropdown& List(const std::string& path) { return *At(path).GetComponent<eng::Dropdown>(); }
    // As a player: open the drop-down, then press the item.
    void Choose(const std::string& path, int index) {
        Click(path);
        // Looked up after the click, because the items are reached through the opened list.
        eng::Node* opened = List(path).ListNode();
        // A failed ASSERT leaves only this helper; the calling test goes on with the choice not
        // made.
        ASSERT_NE(opened, nullptr) << path;
        // Items count from 0. In the Size lists index 0 is 3 x 3 and index 6 is 9 x 9, so the row
        // count is the index plus 3.
        eng::Node* item = opened->FindDescendant("Item " + std::to_string(index));
        ASSERT_NE(item, nullptr) << index;
        // The click is only queued here; the frame run next delivers it, so callers can read the
        // new value at once.
        test::QueueClick(scene, *item);
        Frames(1);
    }
    Strings Texts(const std::string& path) {
        Strings texts;
        for (const auto& option : List(path).Options())
            texts.push_back(option.text);
        return texts;
    }
    // The text shown on the drop-down itself. It is kept apart from Value(), so tests check both
    // to see that they agree.
    std::string Caption(const std::string& path) {
        return At(path + "/Label").GetComponent<eng::Text>()->text;
    }
    // Counts warning lines holding the part, not occurrences: a line with the part twice adds one.
    int WarningsContaining(const std::string& part) {
        int count = 0;
        for (const auto& line : Lines(eng::log::Level::warn))
            if (line.find(part) != std::string::npos) ++count;
        return count;
    }
};

TEST_F(Setup, TheLineLengthListOffersWhatFitsTheChosenBoardInBothDialogs) {
    struct Case {
        int sizeIndex;
        Strings lengths;
    };
    // Lengths run from 3 to the smaller of the row count and 5, so 4 x 4 gives 3 and 4, and 9 x 9
    // stops at 5. The sizes go up, then down to 6 x 6 and 3 x 3, which shows that each choice
    // replaces the old lengths and does not add to them.
    const Case cases[] = {{0, {"3"}},           {1, {"3", "4"}},      {2, {"3", "4", "5"}},
                          {6, {"3", "4", "5"}}, {3, {"3", "4", "5"}}, {0, {"3"}}};
    BuildAndStart();
    for (const char* dialog : {"UITipOnePlayer", "UITipTowPlayer"}) {
        SCOPED_TRACE(dialog);
        // The std::string makes this compare characters; two plain char pointers would compare
        // addresses.
        Click(dialog == std::string("UITipOnePlayer") ? "UIMenu/OnePlayer" : "UIMenu/TowPlayers");
        Settle();
        const std::string size = std::string(dialog) + "/Size";
        const std::string align = std::string(dialog) + "/Align";
        // The default board (3x3) already offers its one length.
        EXPECT_EQ(Texts(align), Strings{"3"});
        for (const Case& c : cases) {
            SCOPED_TRACE(c.sizeIndex);
            Choose(size, c.sizeIndex);
            EXPECT_EQ(List(size).Value(), c.sizeIndex);
            EXPECT_EQ(Texts(align), c.lengths);
        }
        // The next dialog is opened from the menu, so this one has to be closed first.
        Click(std::string(dialog) + "/Back");
        Settle();
    }
}

// On 9 x 9, index 2 is "5". The 4 x 4 list has only indexes 0 and 1, so the choice drops to 1,
// "4"; the 3 x 3 list has only index 0, "3".
TEST_F(Setup, ALengthPastAShortenedListComesBackToItsLongestLength) {
    Open("OnePlayer");
    Choose("UITipOnePlayer/Size", 6);
    Choose("UITipOnePlayer/Align", 2);
    EXPECT_EQ(Caption("UITipOnePlayer/Align"), "5");
    Choose("UITipOnePlayer/Size", 1);
    EXPECT_EQ(List("UITipOnePlayer/Align").Value(), 1);
    EXPECT_EQ(Caption("UITipOnePlayer/Align"), "4");
    Choose("UITipOnePlayer/Size", 0);
    EXPECT_EQ(List("UITipOnePlayer/Align").Value(), 0);
    EXPECT_EQ(Caption("UITipOnePlayer/Align"), "3");
    // Align was not touched after the last size change, so the record shows that Play uses the
    // brought-back length.
    Click("UITipOnePlayer/Play");
    Settle();
    ASSERT_NE(ctrl->GetPresentLevel(), nullptr);
    EXPECT_EQ(ctrl->GetPresentLevel()->RowNum, 3);
    EXPECT_EQ(ctrl->GetPresentLevel()->LinkNum, 3);
}

// One set of choices with the record it must produce. The choices are list indexes; rows and link
// are the numbers expected from them.
struct PlayCase {
    const char* name;
    const char* menuControl;
    int size, align;
    int difficulty;  // -1: the dialog has none
    int rows, link;
    Define::LevelGrade grade;
    Define::GameMode mode;
    // Null means that no line starting with "RowNum: " may be logged, as in the two-player cases.
    const char* logLine;
};

class SetupPlay : public Setup, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(SetupPlay, PlayMakesACustomRecordAndStartsItOverTheMenu) {
    const PlayCase& c = GetParam();
    Open(c.menuControl);
    // The difficulty also picks the dialog: -1 stands for the two-player one, which has no such
    // list.
    const std::string dialog = c.difficulty >= 0 ? "UITipOnePlayer" : "UITipTowPlayer";
    Choose(dialog + "/Size", c.size);
    // Size has to come first, since it rebuilds the lengths. On the default 3 x 3 board the list
    // holds only index 0, and a case with align 2 would find no item to press.
    Choose(dialog + "/Align", c.align);
    if (c.difficulty >= 0) Choose(dialog + "/Difficulty", c.difficulty);
    Click(dialog + "/Play");
    // Checked before Settle, while the line from Play is still the last one logged.
    if (c.logLine) {
        EXPECT_EQ(Lines().back(), c.logLine);
    } else {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test.
        for (const auto& line : Lines())
            EXPECT_EQ(line.rfind("RowNum: ", 0), std::string::npos) << line;
    }
    // The level is handed over only once the dialog has finished closing; before that
    // GetPresentLevel() is still null.
    Settle();
    const std::shared_ptr<DataLevel> level = ctrl->GetPresentLevel();
    ASSERT_NE(level, nullptr);
    // A custom record carries ID 0, is unlocked and has no wins counted or required. A two-player
    // record has grade easy, though nobody chose it.
    EXPECT_EQ(level->ID, 0);
    EXPECT_FALSE(level->Lock);
    EXPECT_EQ(level->WinTimes, 0);
    EXPECT_EQ(level->unlockWinTimes, 0);
    EXPECT_EQ(level->RowNum, c.rows);
    EXPECT_EQ(level->LinkNum, c.link);
    EXPECT_EQ(level->Grade(), c.grade);
    EXPECT_EQ(level->GameMode(), c.mode);
    // The game screen opens over the menu, not over the setup dialog.
    EXPECT_EQ(Dialogs(), Strings{"UIGame"});
    EXPECT_EQ(ctrl->uiGame->LastDialog(), ctrl->uiMenu);
}

// In the first case size index 2 gives 5 rows and align index 1 gives length 4. The case names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Choices, SetupPlay,
    ::testing::Values(
        PlayCase{.name = "OnePlayerMedium5x5Line4",
                 .menuControl = "OnePlayer",
                 .size = 2,
                 .align = 1,
                 .difficulty = 1,
                 .rows = 5,
                 .link = 4,
                 .grade = Define::LevelGrade::medium,
                 .mode = Define::GameMode::PtoAI,
                 .logLine = "RowNum: 5.....LinkNum: 4.....Grade: medium.....GameMode: PtoAI"},
        PlayCase{.name = "OnePlayerHard7x7Line5",
                 .menuControl = "OnePlayer",
                 .size = 4,
                 .align = 2,
                 .difficulty = 2,
                 .rows = 7,
                 .link = 5,
                 .grade = Define::LevelGrade::hard,
                 .mode = Define::GameMode::PtoAI,
                 .logLine = "RowNum: 7.....LinkNum: 5.....Grade: hard.....GameMode: PtoAI"},
        PlayCase{.name = "OnePlayerEasy3x3",
                 .menuControl = "OnePlayer",
                 .size = 0,
                 .align = 0,
                 .difficulty = 0,
                 .rows = 3,
                 .link = 3,
                 .grade = Define::LevelGrade::easy,
                 .mode = Define::GameMode::PtoAI,
                 .logLine = "RowNum: 3.....LinkNum: 3.....Grade: easy.....GameMode: PtoAI"},
        PlayCase{.name = "TwoPlayers4x4Line4",
                 .menuControl = "TowPlayers",
                 .size = 1,
                 .align = 1,
                 .difficulty = -1,
                 .rows = 4,
                 .link = 4,
                 .grade = Define::LevelGrade::easy,
                 .mode = Define::GameMode::PtoP,
                 .logLine = nullptr},
        PlayCase{.name = "TwoPlayers9x9Line3",
                 .menuControl = "TowPlayers",
                 .size = 6,
                 .align = 0,
                 .difficulty = -1,
                 .rows = 9,
                 .link = 3,
                 .grade = Define::LevelGrade::easy,
                 .mode = Define::GameMode::PtoP,
                 .logLine = nullptr}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

// Size index 3 is 6 x 6 and align index 2 is "5", hence the 6 rows and length 5 at the end.
TEST_F(Setup, TheChoicesStandingAtPlayAreTheOnesThatStart) {
    Open("OnePlayer");
    Choose("UITipOnePlayer/Size", 3);
    Choose("UITipOnePlayer/Align", 2);
    Click("UITipOnePlayer/Play");
    // The closing dialog takes no more choices: its drop-downs do not open.
    Click("UITipOnePlayer/Size");
    EXPECT_FALSE(List("UITipOnePlayer/Size").IsOpen());
    // Play has only begun the closing here, so no level exists yet.
    EXPECT_EQ(ctrl->GetPresentLevel(), nullptr);
    Settle();
    ASSERT_NE(ctrl->GetPresentLevel(), nullptr);
    EXPECT_EQ(ctrl->GetPresentLevel()->RowNum, 6);
    EXPECT_EQ(ctrl->GetPresentLevel()->LinkNum, 5);
}

// Size index 5 is 8 x 8. The length texts are checked as well as the indexes, because they are
// built from the size and must still match it when the dialog is shown again.
TEST_F(Setup, ChoicesStayBetweenShows) {
    Open("TowPlayers");
    Choose("UITipTowPlayer/Size", 5);
    Choose("UITipTowPlayer/Align", 1);
    Click("UITipTowPlayer/Back");
    Settle();
    Click("UIMenu/TowPlayers");
    Settle();
    EXPECT_EQ(List("UITipTowPlayer/Size").Value(), 5);
    EXPECT_EQ(Texts("UITipTowPlayer/Align"), (Strings{"3", "4", "5"}));
    EXPECT_EQ(Caption("UITipTowPlayer/Align"), "4");
}

// Every list of a setup card opens on the card, inside its edges; one press of back with the
// list open closes the list and the dialog with it, back to the menu, the choice unchanged.
class SetupLists : public Setup {
  protected:
    void Check(const std::string& menu, const std::string& dialog, const Strings& lists) {
        // Built once for all lists: each pass ends back at the menu, which is where the next one
        // starts.
        BuildAndStart();
        for (const std::string& name : lists) {
            Click("UIMenu/" + menu);
            Settle();
            Choose(dialog + "/Size", 6);  // 9 x 9: three line lengths
            const std::string path = dialog + "/" + name;
            SCOPED_TRACE(path);
            // Taken before the list opens, to prove that back leaves the choice alone.
            const int value = List(path).Value();
            Click(path);
            ASSERT_TRUE(List(path).IsOpen());
            // Both rectangles are in world coordinates, so their edges compare directly; touching
            // the card's edge is allowed.
            const eng::Rect card = At(dialog + "/Panel").WorldRect();
            const eng::Rect panel = List(path).ListNode()->FindChild("Panel")->WorldRect();
            EXPECT_GE(panel.x, card.x);
            EXPECT_LE(panel.x + panel.w, card.x + card.w);
            EXPECT_GE(panel.y, card.y);
            EXPECT_LE(panel.y + panel.h, card.y + card.h);
            // The list must be closed as soon as the key is handled, whereas the dialog needs the
            // Settle below to finish closing.
            Key(eng::Key::back);
            EXPECT_FALSE(List(path).IsOpen());
            Settle();
            EXPECT_EQ(Dialogs(), Strings{"UIMenu"});
            EXPECT_EQ(List(path).Value(), value);
        }
    }
};

TEST_F(SetupLists, OnePlayer) {
    Check("OnePlayer", "UITipOnePlayer", {"Size", "Align", "Difficulty"});
}

TEST_F(SetupLists, TwoPlayers) {
    Check("TowPlayers", "UITipTowPlayer", {"Size", "Align"});
}

// Each case spoils one text that Play depends on and names part of the warning expected for it.
struct RefusedCase {
    const char* name;
    const char* dialog;
    const char* menuControl;
    const char* sizeText;   // the text of the size option chosen
    const char* alignText;  // replaces the line-length texts after the rebuild; null: kept
    const char* warning;
};

class SetupRefused : public Setup, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SetupRefused, PlayIsRefusedWhileTheChoicesMakeNoGame) {
    const RefusedCase& c = GetParam();
    Open(c.menuControl);
    const std::string size = std::string(c.dialog) + "/Size";
    const std::string align = std::string(c.dialog) + "/Align";
    // Rewritten before the choice, so that choosing the option reads the spoiled text.
    List(size).Options()[1].text = c.sizeText;
    Choose(size, 1);
    // This has to follow the size choice, whose rebuild would overwrite the texts. All options get
    // the same text, so it does not matter which one is selected.
    if (c.alignText)
        for (auto& option : List(align).Options())
            option.text = c.alignText;
    Click(std::string(c.dialog) + "/Play");
    Settle();
    // A refused Play leaves the dialog open and makes no level, so the player can choose again.
    EXPECT_EQ(Dialogs(), Strings{c.dialog});
    EXPECT_EQ(ctrl->GetPresentLevel(), nullptr);
    EXPECT_GE(WarningsContaining(c.warning), 1);
    EXPECT_GE(WarningsContaining("Play refused"), 1);
    // A readable size brings the game back.
    Choose(size, 2);
    Choose(align, 0);
    Click(std::string(c.dialog) + "/Play");
    Settle();
    ASSERT_NE(ctrl->GetPresentLevel(), nullptr);
    EXPECT_EQ(ctrl->GetPresentLevel()->RowNum, 5);
}

// "2 x 2" is readable but its 2 rows are fewer than the shortest length, 3. "big" has no number at
// all, and "five" spoils only the length on a readable board.
INSTANTIATE_TEST_SUITE_P(
    Unreadable, SetupRefused,
    ::testing::Values(RefusedCase{"OneSizeBelow3", "UITipOnePlayer", "OnePlayer", "2 x 2", nullptr,
                                  "no line length"},
                      RefusedCase{"OneSizeWithoutNumber", "UITipOnePlayer", "OnePlayer", "big",
                                  nullptr, "does not begin with a row count"},
                      RefusedCase{"OneLengthNotANumber", "UITipOnePlayer", "OnePlayer", "5 x 5",
                                  "five", "is not a number"},
                      RefusedCase{"TwoSizeBelow3", "UITipTowPlayer", "TowPlayers", "2 x 2", nullptr,
                                  "no line length"},
                      RefusedCase{"TwoSizeWithoutNumber", "UITipTowPlayer", "TowPlayers", "big",
                                  nullptr, "does not begin with a row count"},
                      RefusedCase{"TwoLengthNotANumber", "UITipTowPlayer", "TowPlayers", "5 x 5",
                                  "five", "is not a number"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
