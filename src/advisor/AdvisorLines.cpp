/*
 * Works out in the constructor the cell tables that the accessors then hand out unchanged. A first
 * pass over the board gives each cell its centre distance and neighbours. A second lays the
 * windows end to end and notes each one under the cells it covers.
 */
#include "advisor/AdvisorLines.h"

#include <algorithm>
#include <cstdlib>

AdvisorLines::AdvisorLines(int rowNum, int linkNum)
    : rowNum_(rowNum < 0 ? 0 : rowNum), linkNum_(linkNum) {
    const int n = rowNum_;
    through.resize(std::size_t(n * n));
    near.resize(std::size_t(n * n));
    adjacent.resize(std::size_t(n * n));
    centreDistance.resize(std::size_t(n * n));
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const int cell = r * n + c;
            // Doubling keeps the distance whole when the centre falls between cells: with n = 4
            // the inner cells give 1 and the corners 3.
            centreDistance[std::size_t(cell)] =
                std::max(std::abs(2 * r - (n - 1)), std::abs(2 * c - (n - 1)));
            for (int dr = -kNeighbourhood; dr <= kNeighbourhood; ++dr)
                for (int dc = -kNeighbourhood; dc <= kNeighbourhood; ++dc) {
                    const int rr = r + dr, cc = c + dc;
                    if ((dr || dc) && rr >= 0 && rr < n && cc >= 0 && cc < n) {
                        near[std::size_t(cell)].push_back(rr * n + cc);
                        if (std::abs(dr) <= 1 && std::abs(dc) <= 1)
                            adjacent[std::size_t(cell)].push_back(rr * n + cc);
                    }
                }
        }
    }
    if (linkNum_ < 1 || linkNum_ > n) return;
    struct Direction {
        int dr, dc;
    };
    static constexpr Direction kDirections[] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    const int k = linkNum_;
    for (const Direction& d : kDirections) {
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                // A straight run that starts on the board stays on it if its last cell does.
                const int endR = r + d.dr * (k - 1), endC = c + d.dc * (k - 1);
                if (endR < 0 || endR >= n || endC < 0 || endC >= n) continue;
                // Windows lie back to back, so with k = 3 and 6 cells stored the next one is
                // number 2; this must be read before its cells are pushed.
                const int w = int(windowCells.size()) / k;
                for (int i = 0; i < k; ++i) {
                    const int cell = (r + d.dr * i) * n + (c + d.dc * i);
                    windowCells.push_back(cell);
                    through[std::size_t(cell)].push_back(w);
                }
            }
        }
    }
}
