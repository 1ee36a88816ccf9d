/*
 * Turns enumeration values into text through one overload per enumeration, chosen by the
 * argument's type. The results are string literals, so callers may keep the pointer and must not
 * free it.
 */
#include "rules/Define.h"

const char* Name(Define::Pieces value) {
    switch (value) {
        case Define::Pieces::empty:
            return "empty";
        case Define::Pieces::O:
            return "O";
        case Define::Pieces::X:
            return "X";
    }
    // Reached only by a number that matches no enumerator, such as Pieces cast from 3. With no
    // default label in the switch, compilers that check enum switches can point out an enumerator
    // added later without a name.
    return "";
}

const char* Name(Define::GameMode value) {
    switch (value) {
        case Define::GameMode::PtoP:
            return "PtoP";
        case Define::GameMode::PtoAI:
            return "PtoAI";
    }
    return "";
}

const char* Name(Define::GameType value) {
    switch (value) {
        case Define::GameType::type_3x3:
            return "type_3x3";
        case Define::GameType::type_4x4:
            return "type_4x4";
    }
    return "";
}

const char* Name(Define::LevelGrade value) {
    switch (value) {
        case Define::LevelGrade::easy:
            return "easy";
        case Define::LevelGrade::medium:
            return "medium";
        case Define::LevelGrade::hard:
            return "hard";
    }
    return "";
}

const char* Name(Define::GameResult value) {
    switch (value) {
        case Define::GameResult::draw:
            return "draw";
        case Define::GameResult::win:
            return "win";
        case Define::GameResult::lose:
            return "lose";
    }
    return "";
}
