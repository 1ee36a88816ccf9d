// The line finder's info lines, byte for byte, against a table recorded for positions on every
// board side (rows, columns, both diagonals, runs found in each, misses, corners and edges). Both
// queries that share the scan, the list and the yes-or-no one, must write the recorded lines.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/BoardTestSupport.h"

namespace {

using P = Define::Pieces;

struct ScanCase {
    int side = 0;
    P piece = P::empty;
    int cell = 0;
    int goal = 0;
    std::string cells;
    std::vector<std::string> lines;
    std::vector<int> run;
};

// Reads the recorded table: blocks of a "scan" line, the log lines, and "=" with the run.
std::vector<ScanCase> ReadTable(const std::string& path) {
    std::ifstream in(path);
    std::vector<ScanCase> cases;
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty() || text[0] == '#') continue;
        if (text.rfind("scan ", 0) == 0) {
            ScanCase c;
            std::istringstream fields(text.substr(5));
            std::string piece;
            fields >> c.side >> piece >> c.cell >> c.goal >> c.cells;
            c.piece = piece == "X" ? P::X : P::O;
            cases.push_back(std::move(c));
        } else if (!cases.empty() && text[0] == '=') {
            std::istringstream cells(text.substr(1));
            for (int cell; cells >> cell;)
                cases.back().run.push_back(cell);
        } else if (!cases.empty()) {
            cases.back().lines.push_back(text);
        }
    }
    return cases;
}

TEST_F(BoardTest, ThreatFinderWritesTheRecordedLinesOnEveryBoardSide) {
    const std::vector<ScanCase> cases = ReadTable(std::string(KINROW_TEST_SOURCE_DIR) +
                                                  "/tests/rules/data/ThreatFinderLogTable.txt");
    ASSERT_GE(cases.size(), 100u);
    for (int side = 3; side <= 10; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        int seen = 0;
        for (const ScanCase& c : cases)
            seen += c.side == side;
        EXPECT_GE(seen, 10);
    }
    for (const ScanCase& c : cases) {
        SCOPED_TRACE("scan " + std::to_string(c.side) + " " + Name(c.piece) + " " +
                     std::to_string(c.cell) + " " + std::to_string(c.goal) + " " + c.cells);
        DataBoard& board = Start(c.side, std::min(c.side, 5));
        const std::vector<P> cells = Parse(c.cells.c_str());
        ASSERT_EQ(cells.size(), std::size_t(c.side * c.side));

        eng::log::ClearCapture();
        EXPECT_EQ(board.CheckAble2Win(cells, c.piece, c.cell, c.goal), c.run);
        EXPECT_EQ(Lines(), c.lines);

        eng::log::ClearCapture();
        EXPECT_EQ(board.CanCompleteLine(cells, c.piece, c.cell, c.goal), !c.run.empty());
        EXPECT_EQ(Lines(), c.lines);
    }
}

}  // namespace
