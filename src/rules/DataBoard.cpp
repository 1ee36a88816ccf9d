#include "rules/DataBoard.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/GameContrl.h"
#include "engine/Log.h"

namespace {

// Length of the unbroken run of the wanted side ending at the cell visited last. A run is the
// list of consecutive cells along one line, so its length and last cell are all the scan needs;
// the cells themselves are listed only when the run is long enough.
struct Run {
    int count = 0;
    void Visit(bool matches) { count = matches ? count + 1 : 0; }
};

// The `goal` cells of a run that ends at `last`, walking the line in steps of `delta`, in scan
// order.
std::vector<int> RunCells(int last, int delta, int goal) {
    std::vector<int> cells;
    cells.reserve(std::size_t(goal));
    for (int j = goal - 1; j >= 0; --j)
        cells.push_back(last - j * delta);
    return cells;
}

}  // namespace

void DataBoard::StartGame() {
    std::shared_ptr<DataLevel> level =
        GameContrl::gGameCtrl ? GameContrl::gGameCtrl->GetPresentLevel() : nullptr;
    if (!level) {
        eng::log::Warning("DataBoard.StartGame: there is no present level; the board is unchanged");
        return;
    }
    if (level->RowNum < 1 || level->RowNum > kMaxRowNum || level->LinkNum < 1) {
        eng::log::Warning("DataBoard.StartGame: the present level (RowNum = ", level->RowNum,
                          ", LinkNum = ", level->LinkNum,
                          ") gives no playable board; the board is unchanged");
        return;
    }
    isEnd_ = false;
    winCell_ = -1;
    winList_.clear();
    winSide_ = Define::Pieces::empty;
    stepNum_ = 0;
    lastCell_ = -1;
    moves_.clear();
    linkNum = level->LinkNum;
    rowNum_ = level->RowNum;
    cellNum_ = rowNum_ * rowNum_;
    chessBoard.assign(std::size_t(cellNum_), Define::Pieces::empty);
}

void DataBoard::PlayStep(Define::Pieces side, int cell) {
    const char* refusal = nullptr;
    if (isEnd_)
        refusal = "the round is over";
    else if (!IsCellInBoard(cell))
        refusal = "the cell is not on the board";
    else if (!IsCellEmpty(cell))
        refusal = "the cell is taken";
    else if (side != Define::Pieces::O && side != Define::Pieces::X)
        refusal = "no side moves";
    if (refusal) {
        eng::log::Warning("DataBoard.PlayStep refused (", refusal, "): side = ", Name(side),
                          ", cell = ", cell);
        return;
    }

    stepNum_ += 1;
    chessBoard[std::size_t(cell)] = side;
    lastCell_ = cell;
    moves_.push_back(cell);
    if (CheckWinLink(side, cell)) {
        isEnd_ = true;
        winCell_ = cell;
        winSide_ = side;
        eng::log::Info("PlayStep winCell = ", winCell_, ", winSide = ", Name(winSide_));
    } else if (stepNum_ == cellNum_ || CheckDraw()) {
        isEnd_ = true;
    }
}

bool DataBoard::TakeBackSteps(int count) {
    if (count < 1 || std::size_t(count) > moves_.size()) {
        eng::log::Warning("DataBoard.TakeBackSteps refused: ", count, " moves asked, ",
                          moves_.size(), " played");
        return false;
    }
    std::string cells;
    for (int i = 0; i < count; ++i) {
        const int cell = moves_.back();
        moves_.pop_back();
        chessBoard[std::size_t(cell)] = Define::Pieces::empty;
        cells += (i ? ", " : "") + std::to_string(cell);
    }
    stepNum_ -= count;
    lastCell_ = moves_.empty() ? -1 : moves_.back();
    // No move is played once a round is over, so every move before the last was played in an
    // open round.
    isEnd_ = false;
    winCell_ = -1;
    winList_.clear();
    winSide_ = Define::Pieces::empty;
    eng::log::Info("TakeBackSteps cells = ", cells);
    return true;
}

bool DataBoard::CheckWinLink(Define::Pieces side, int cell) {
    eng::log::Info("CheckWinLink side = ", Name(side), ", cell = ", cell);
    std::vector<int> line = CheckAble2Win(chessBoard, side, cell, linkNum);
    if (line.empty() || int(line.size()) < linkNum) return false;
    winList_.insert(winList_.end(), line.begin(), line.end());
    return true;
}

bool DataBoard::CheckDraw() const {
    if (cellNum_ == 0) return false;
    const std::vector<int> empties = GetAllAvailableCell();
    // Single precision, as the threshold has always been judged: 24 of 81 cells runs the test,
    // 25 of 81 does not.
    if (float(empties.size()) / float(cellNum_) > 0.3f) return false;
    if (CouldStillComplete(Define::Pieces::O, empties)) return false;
    return !CouldStillComplete(Define::Pieces::X, empties);
}

bool DataBoard::CouldStillComplete(Define::Pieces side, const std::vector<int>& emptyList) const {
    std::vector<Define::Pieces> filled = GetChessBoard();
    for (int cell : emptyList)
        filled[std::size_t(cell)] = side;
    return HaveWinLink(filled, side, emptyList, linkNum);
}

bool DataBoard::HaveWinLink(const std::vector<Define::Pieces>& board, Define::Pieces side,
                            const std::vector<int>& emptyList, int goal) const {
    for (int cell : emptyList)
        if (!CheckAble2Win(board, side, cell, goal).empty()) return true;
    return false;
}

std::vector<Define::Pieces> DataBoard::GetChessBoard() const {
    return chessBoard;
}

void DataBoard::CopyChessBoard(std::vector<Define::Pieces>& out) const {
    out.assign(chessBoard.begin(), chessBoard.end());
}

bool DataBoard::IsCellInBoard(int cell) const {
    return cell >= 0 && std::size_t(cell) < chessBoard.size();
}

bool DataBoard::IsCellEmpty(int cell) const {
    return IsCellInBoard(cell) && chessBoard[std::size_t(cell)] == Define::Pieces::empty;
}

std::vector<int> DataBoard::GetAllAvailableCell() const {
    std::vector<int> cells;
    for (int i = 0; i < int(chessBoard.size()); ++i)
        if (chessBoard[std::size_t(i)] == Define::Pieces::empty) cells.push_back(i);
    return cells;
}

std::vector<int> DataBoard::GetAvailableCellAround(int cell) const {
    std::vector<int> cells;
    if (!IsCellInBoard(cell) || rowNum_ < 1) return cells;
    struct Step {
        int dRow, dColumn;
    };
    // right, left, up, down, up-right, down-right, up-left, down-left
    static constexpr Step kNeighbours[] = {{0, 1},  {0, -1}, {-1, 0},  {1, 0},
                                           {-1, 1}, {1, 1},  {-1, -1}, {1, -1}};
    const int row = cell / rowNum_;
    const int column = cell % rowNum_;
    cells.reserve(8);
    for (const Step& step : kNeighbours) {
        const int r = row + step.dRow;
        const int c = column + step.dColumn;
        if (r < 0 || r >= rowNum_ || c < 0 || c >= rowNum_) continue;
        const int neighbour = r * rowNum_ + c;
        if (IsCellEmpty(neighbour)) cells.push_back(neighbour);
    }
    return cells;
}

std::vector<int> DataBoard::CheckAble2Win(const std::vector<Define::Pieces>& board,
                                          Define::Pieces side, int cell, int goal) const {
    if (goal < 1 || rowNum_ < 1 || board.size() != chessBoard.size() || !IsCellInBoard(cell))
        return {};
    const int n = rowNum_;
    const int r = cell / n;
    const int c = cell % n;
    const int down = std::min(r, c);        // steps back to the upper-left end
    const int up = std::min(c, n - 1 - r);  // steps back to the lower-left end
    const Line lines[] = {
        {"line", 0, r, 1, 0, false},
        {"column", c, 0, 0, 1, false},
        {"left corner", c - down, r - down, 1, 1, true},
        {"right corner", c - up, r + up, 1, -1, true},
    };
    for (const Line& line : lines)
        if (std::vector<int> run = Scan(board, side, line, r, c, goal); !run.empty()) return run;
    return {};
}

std::vector<int> DataBoard::Scan(const std::vector<Define::Pieces>& board, Define::Pieces side,
                                 const Line& line, int r, int c, int goal) const {
    const int n = rowNum_;
    if (line.diagonal) {
        eng::log::Info("CheckAble2Win ", line.name, " row = ", r, ", column = ", c);
        eng::log::Info("CheckAble2Win ", line.name, " beginX = ", line.x0, ", beginY = ", line.y0);
    }
    const bool logsRun = line.diagonal && line.dy > 0;
    Run run;
    for (int k = 0; k < n; ++k) {
        const int x = line.x0 + k * line.dx;
        const int y = line.y0 + k * line.dy;
        if (x >= n || y >= n) break;
        const int index = y * n + x;
        eng::log::Info("CheckAble2Win ", line.name, " cell index = ", index);
        // Walking up, the right-corner line leaves the board above its top row.
        if (!IsCellInBoard(index)) break;
        run.Visit(board[std::size_t(index)] == side);
        if (logsRun) eng::log::Info("winningList.Count: ", run.count, "goal: ", goal);
        if (run.count >= goal) return RunCells(index, line.dy * n + line.dx, goal);
    }
    return {};
}
