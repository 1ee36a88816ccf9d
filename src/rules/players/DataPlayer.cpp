/*
 * Gives each turn hook a default for players without a selector.
 */
#include "rules/players/DataPlayer.h"

void DataPlayer::StartGame(const DataLevel&) {}

void DataPlayer::Thinking() {}

void DataPlayer::PlayMove(int) {}

void DataPlayer::TakeBackTo(int) {}

int DataPlayer::GetHitCell() {
    return hitCell_;
}
