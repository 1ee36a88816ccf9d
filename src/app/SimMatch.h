#pragma once
// Plays simulated rounds on the present level through the game's own board model and computer:
// X is the computer, O a baseline player, the advisor or a second computer. Keeps the tally of the
// rounds and the times of each side's decisions (analysis plus choice) in histograms of fixed
// size.
#include <cstdint>
#include <vector>

#include "advisor/Advisor.h"
#include "ai/AI.h"
#include "app/DecisionHistogram.h"
#include "app/SimBaselinePlayer.h"
#include "app/SimOptions.h"
#include "rules/DataLevel.h"
#include "rules/Define.h"

class SimMatch {
  public:
    struct Move {
        Define::Pieces side;
        int cell;
    };
    struct Round {
        std::vector<Move> moves;
        Define::Pieces winSide = Define::Pieces::empty;
        std::vector<int> winList;
        bool finished = false;  // false only if a player had no legal move before the end
    };
    struct Summary {
        int games = 0;
        int oWins = 0;
        int xWins = 0;
        int draws = 0;
        std::int64_t moves = 0;
        DecisionHistogram decisions;   // the time of every decision of X
        DecisionHistogram oDecisions;  // the time of every decision of O

        // Adds the rounds and decisions of `other`, as if they had been played here.
        void Merge(const Summary& other);
    };

    // The level must be the controller's present level, where the board model reads it.
    SimMatch(const DataLevel& level, SimOpponent o);

    // Plays one round from an empty board with `opener` moving first, and tallies it.
    Round PlayRound(Define::Pieces opener);
    const Summary& summary() const { return summary_; }

    // The value below which `fraction` of the sorted samples lie (nearest rank); 0 for none. The
    // exact value the summary's histogram estimates.
    static double Percentile(const std::vector<double>& sorted, double fraction);

  private:
    int ChooseFor(Define::Pieces side);
    int TimedComputerX();
    int ChooseForO();
    void Tally(const Round& round);

    DataLevel level;
    SimOpponent o;
    AI computerX;
    AI computerO;
    SimBaselinePlayer baseline;
    Advisor advisor;
    Summary summary_;
};
