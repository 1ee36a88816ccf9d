// The level record's constructors and text form.
#include "rules/DataLevel.h"

#include <gtest/gtest.h>

namespace {

// A constructed level beside the value each of its members must have; the name labels the case in
// a failure.
struct Expected {
    const char* name;
    DataLevel level;
    int id;
    bool lock;
    int rowNum, linkNum, winTimes, unlockWinTimes;
    Define::LevelGrade grade;
    Define::GameMode mode;
};

TEST(DataLevelTest, ConstructorsGiveEveryMemberItsValue) {
    using G = Define::LevelGrade;
    using M = Define::GameMode;
    // With two or three arguments the numbers are side and line length, the id stays 0 and the
    // level is unlocked. With five, the id comes first: DataLevel(9, 8, 5, ...) is level 9 on an
    // 8x8 board with five in a row, locked, with unlockWinTimes at 3.
    const Expected cases[] = {
        {"default", DataLevel(), 0, true, 3, 3, 0, 0, G::easy, M::PtoAI},
        {"one player", DataLevel(7, 5, G::hard), 0, false, 7, 5, 0, 0, G::hard, M::PtoAI},
        {"two players", DataLevel(4, 4), 0, false, 4, 4, 0, 0, G::easy, M::PtoP},
        {"built-in", DataLevel(9, 8, 5, G::hard, M::PtoAI), 9, true, 8, 5, 0, 3, G::hard, M::PtoAI},
        {"built-in two players", DataLevel(2, 5, 4, G::medium, M::PtoP), 2, true, 5, 4, 0, 3,
         G::medium, M::PtoP},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.level.ID, e.id);
        EXPECT_EQ(e.level.Lock, e.lock);
        EXPECT_EQ(e.level.RowNum, e.rowNum);
        EXPECT_EQ(e.level.LinkNum, e.linkNum);
        EXPECT_EQ(e.level.WinTimes, e.winTimes);
        EXPECT_EQ(e.level.unlockWinTimes, e.unlockWinTimes);
        EXPECT_EQ(e.level.Grade(), e.grade);
        EXPECT_EQ(e.level.GameMode(), e.mode);
        // Infinite mode follows from the id alone, so the default level counts as infinite
        // although it is locked.
        EXPECT_EQ(e.level.IsInfiniteMode(), e.id == 0);
    }
}

TEST(DataLevelTest, ToStringOfABuiltInLevel) {
    // Side, line length and grade are set but must not show up in the text.
    DataLevel level(7, 9, 5, Define::LevelGrade::medium, Define::GameMode::PtoAI);
    EXPECT_EQ(level.ToString(), "Level id = 7, GameMode = PtoAI");
    EXPECT_EQ(DataLevel(3, 3).ToString(), "Level id = 0, GameMode = PtoP");
}

TEST(DefineTest, ValuesAndNamesAreFixed) {
    EXPECT_EQ(int(Define::Pieces::O), 1);
    EXPECT_EQ(int(Define::Pieces::X), 2);
    EXPECT_EQ(int(Define::GameMode::PtoP), 1);
    EXPECT_EQ(int(Define::GameMode::PtoAI), 2);
    EXPECT_EQ(int(Define::GameType::type_4x4), 4);
    EXPECT_EQ(int(Define::LevelGrade::hard), 3);
    EXPECT_EQ(int(Define::GameResult::lose), 2);
    EXPECT_STREQ(Name(Define::Pieces::empty), "empty");
    EXPECT_STREQ(Name(Define::GameMode::PtoAI), "PtoAI");
    EXPECT_STREQ(Name(Define::LevelGrade::medium), "medium");
    EXPECT_STREQ(Name(Define::GameResult::draw), "draw");
    // A value outside the enumeration yields an empty string, not a null pointer.
    EXPECT_STREQ(Name(Define::Pieces(7)), "");
}

}  // namespace
