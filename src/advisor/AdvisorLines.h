#pragma once
// The geometry the advisor searches on: every stretch of linkNum consecutive cells along a row,
// a column or a diagonal of a rowNum x rowNum board (a "window": a line is won by filling one),
// the windows through each cell, and each cell's neighbourhood for choosing candidate moves.
// Built once per board shape and shared by the searches.
#include <vector>

class AdvisorLines {
  public:
    // Radius (in rows and columns) around the pieces within which the heuristic search looks
    // for moves (at its root; below it, on large boards, at the adjacent cells only).
    static constexpr int kNeighbourhood = 2;

    // A board of `rowNum` cells a side won by `linkNum` in a row; both at least 1 and linkNum
    // at most rowNum (otherwise there are no windows).
    AdvisorLines(int rowNum, int linkNum);

    int rowNum() const { return rowNum_; }
    int linkNum() const { return linkNum_; }
    int cellNum() const { return rowNum_ * rowNum_; }
    int windowCount() const { return int(windowCells.size()) / (linkNum_ > 0 ? linkNum_ : 1); }
    // The linkNum cells of window `w`, in order along its line.
    const int* Cells(int w) const { return windowCells.data() + std::size_t(w) * linkNum_; }
    // The windows that contain `cell`.
    const std::vector<int>& Through(int cell) const { return through[std::size_t(cell)]; }
    // The other cells within kNeighbourhood rows and columns of `cell`.
    const std::vector<int>& Near(int cell) const { return near[std::size_t(cell)]; }
    // The up to eight cells next to `cell`.
    const std::vector<int>& Adjacent(int cell) const { return adjacent[std::size_t(cell)]; }
    // Distance of `cell` from the board's centre, in half cells (Chebyshev), for tie-breaks.
    int CentreDistance(int cell) const { return centreDistance[std::size_t(cell)]; }

  private:
    int rowNum_;
    int linkNum_;
    std::vector<int> windowCells;
    std::vector<std::vector<int>> through;
    std::vector<std::vector<int>> near;
    std::vector<std::vector<int>> adjacent;
    std::vector<int> centreDistance;
};
