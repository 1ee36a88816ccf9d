#pragma once
// The enumerations every part of the game speaks in. Their numbers are fixed: saved level records
// carry them. Each value's name is also its text form (logs, the level list).
#include <cstdint>

struct Define {
    enum class Pieces : std::int32_t { empty = 0, O = 1, X = 2 };
    enum class GameMode : std::int32_t { PtoP = 1, PtoAI = 2 };
    enum class GameType : std::int32_t { type_3x3 = 3, type_4x4 = 4 };
    enum class LevelGrade : std::int32_t { easy = 1, medium = 2, hard = 3 };
    enum class GameResult : std::int32_t { draw = 0, win = 1, lose = 2 };
};

// The side that moves after `side`: O for X, X for O, empty for anything else.
constexpr Define::Pieces OtherSide(Define::Pieces side) {
    return side == Define::Pieces::O   ? Define::Pieces::X
           : side == Define::Pieces::X ? Define::Pieces::O
                                       : Define::Pieces::empty;
}

// Names exactly as the enumerators are spelled; "" for a value outside the enumeration.
const char* Name(Define::Pieces value);
const char* Name(Define::GameMode value);
const char* Name(Define::GameType value);
const char* Name(Define::LevelGrade value);
const char* Name(Define::GameResult value);
