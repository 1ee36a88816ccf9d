/*
 * Forwards each turn hook to the move selector, which holds the analysis between calls.
 */
#include "rules/players/DataAI.h"

DataAI::DataAI() {
    SetIsAI(true);
    SetPiece(Define::Pieces::X);
}

// The side is read here, so SetPiece must come before it.
void DataAI::StartGame(const DataLevel& level) {
    ai.StartGame(level, piece());
}

void DataAI::Thinking() {
    ai.ThinkingLastStep();
}

void DataAI::PlayMove(int cell) {
    ai.AIPlayMove(cell);
}

int DataAI::GetHitCell() {
    return ai.GetAIStep();
}

void DataAI::TakeBackTo(int stepNum) {
    ai.TakeBackTo(stepNum);
}
