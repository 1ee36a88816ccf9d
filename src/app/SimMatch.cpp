/*
 * Runs a round as a loop of turns: the side to move picks a cell, the board model takes it, and a
 * computer player is told of the move it made. Only the choice is timed, so board updates and log
 * flushing stay out of the decision times. Tally and times build up in one summary across the
 * rounds of a match.
 */
#include "app/SimMatch.h"

#include <chrono>
#include <cmath>

#include "engine/Log.h"
#include "rules/DataBoard.h"

namespace {

SimBaselinePlayer::Kind BaselineKind(SimOpponent o) {
    // The computer and advisor opponents map to random as well; the baseline is then built but not
    // asked, because ChooseForO returns before reaching it.
    return o == SimOpponent::greedy ? SimBaselinePlayer::Kind::greedy
                                    : SimBaselinePlayer::Kind::random;
}

}  // namespace

SimMatch::SimMatch(const DataLevel& level, SimOpponent o)
    : level(level), o(o), baseline(BaselineKind(o), Define::Pieces::O) {}

SimMatch::Round SimMatch::PlayRound(Define::Pieces opener) {
    Round round;
    DataBoard* board = DataBoard::Instance();
    // The round returned here still has `finished` false, so the caller sees it as one that
    // stopped.
    if (!board) return round;
    board->StartGame();
    computerX.StartGame(level, Define::Pieces::X);
    if (o == SimOpponent::computer) computerO.StartGame(level, Define::Pieces::O);

    Define::Pieces side = opener;
    while (!board->isEnd()) {
        const int cell = ChooseFor(side);
        const int stepsBefore = board->stepNum();
        if (cell >= 0) board->PlayStep(side, cell);
        // An unchanged step count covers both a negative cell, which is not played, and a PlayStep
        // that added no step. The round goes back untallied with `finished` false, though its
        // decision times are already in the summary.
        if (board->stepNum() == stepsBefore) {
            eng::log::Flush();
            return round;  // no legal move although the round is not over
        }
        // Each computer is told of its own moves only. The advisor and the baseline need no such
        // call, since they are handed the board at every choice.
        if (side == Define::Pieces::X)
            computerX.AIPlayMove(cell);
        else if (o == SimOpponent::computer)
            computerO.AIPlayMove(cell);
        round.moves.push_back({side, cell});
        eng::log::Flush();
        side = OtherSide(side);
    }
    round.winSide = board->winSide();
    round.winList = board->winList();
    round.finished = true;
    Tally(round);
    return round;
}

int SimMatch::ChooseFor(Define::Pieces side) {
    if (side == Define::Pieces::X) return TimedComputerX();
    const auto start = std::chrono::steady_clock::now();
    const int cell = ChooseForO();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    summary_.oDecisions.Add(std::chrono::duration<double, std::micro>(elapsed).count());
    return cell;
}

int SimMatch::ChooseForO() {
    const DataBoard& board = *DataBoard::Instance();
    switch (o) {
        case SimOpponent::computer:
            computerO.ThinkingLastStep();
            return computerO.GetAIStep();
        case SimOpponent::advisor:
            return advisor.Advise(board.GetChessBoard(), board.rowNum(), level.LinkNum,
                                  Define::Pieces::O);
        case SimOpponent::random:
        case SimOpponent::greedy:
            break;
    }
    return baseline.ChooseCell(board, level.LinkNum);
}

int SimMatch::TimedComputerX() {
    const auto start = std::chrono::steady_clock::now();
    computerX.ThinkingLastStep();
    const int cell = computerX.GetAIStep();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    summary_.decisions.Add(std::chrono::duration<double, std::micro>(elapsed).count());
    return cell;
}

void SimMatch::Tally(const Round& round) {
    summary_.games += 1;
    summary_.moves += std::int64_t(round.moves.size());
    if (round.winSide == Define::Pieces::O)
        summary_.oWins += 1;
    else if (round.winSide == Define::Pieces::X)
        summary_.xWins += 1;
    else
        summary_.draws += 1;
}

void SimMatch::Summary::Merge(const Summary& other) {
    games += other.games;
    oWins += other.oWins;
    xWins += other.xWins;
    draws += other.draws;
    moves += other.moves;
    decisions.Merge(other.decisions);
    oDecisions.Merge(other.oDecisions);
}

double SimMatch::Percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0.0;
    // Needs ascending samples. With 10 samples and fraction 0.95 the rank is ceil(9.5) = 10, so
    // index 9; fraction 0 gives rank 0 and is held at index 0, and the min below caps a fraction
    // above 1.
    const double rank = std::ceil(fraction * double(sorted.size()));
    const std::size_t index = rank < 1.0 ? 0 : std::size_t(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}
