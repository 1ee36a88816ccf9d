#pragma once
// Scores the advisor's searches share: a won game is worth kWin less the plies to the winning
// move, so a quicker win and a slower loss score higher, and such scores are kept in tables
// relative to the node where they were found.
#include <cstdint>

namespace advisor_score {

constexpr int kWin = 1 << 24;
// Any score beyond this is a forced win or loss, not a heuristic balance.
constexpr int kDecided = kWin - 1000;
// Beyond every score; window bounds of this size are never shifted by ply.
constexpr int kInfinity = 2 * kWin;

// A score found `ply` plies below the root, as stored for its own node.
inline int ToNode(int score, int ply) {
    if (score >= kInfinity || score <= -kInfinity) return score;
    if (score > kDecided) return score + ply;
    if (score < -kDecided) return score - ply;
    return score;
}
// A stored node score read back `ply` plies below the root.
inline int FromNode(int score, int ply) {
    if (score >= kInfinity || score <= -kInfinity) return score;
    if (score > kDecided) return score - ply;
    if (score < -kDecided) return score + ply;
    return score;
}

}  // namespace advisor_score
