#include "rules/DataBoard.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/GameContrl.h"
#include "engine/Log.h"

namespace {

// How the scan names each line in the log, by direction.
constexpr const char* kLineNames[] = {"line", "column", "left corner", "right corner"};

}  // namespace

void DataBoard::StartGame() {
    std::shared_ptr<DataLevel> level = GameContrl::PresentLevel();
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
    if (lineSpans_.size() != std::size_t(cellNum_) * kDirections) LayOutLines();
}

void DataBoard::LayOutLines() {
    const int n = rowNum_;
    strides_[kRow] = 1;
    strides_[kColumn] = n;
    strides_[kLeftCorner] = n + 1;
    strides_[kRightCorner] = 1 - n;
    lineSpans_.resize(std::size_t(cellNum_) * kDirections);
    for (int cell = 0; cell < cellNum_; ++cell) {
        const int r = cell / n;
        const int c = cell % n;
        const int down = std::min(r, c);        // steps back to the upper-left end
        const int up = std::min(c, n - 1 - r);  // steps back to the lower-left end
        LineSpan* spans = &lineSpans_[std::size_t(cell) * kDirections];
        spans[kRow] = {r * n, n};
        spans[kColumn] = {c, n};
        spans[kLeftCorner] = {(r - down) * n + (c - down), n - std::max(r - down, c - down)};
        // Walking up and right from the lower-left end, it leaves the board at the top row or
        // at the right edge, whichever comes first.
        spans[kRightCorner] = {(r + up) * n + (c - up), std::min(r + up + 1, n - (c - up))};
    }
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
    // The share of empty cells is compared in single precision, as the draw rule is defined; no
    // board of 3x3 to 9x9 has a share near enough to 0.3 for that to change the outcome: 24 of 81
    // cells runs the test, 25 of 81 does not. The cells are counted first, so their list is made
    // only for a board that is nearly full.
    const auto emptyCount = std::count(chessBoard.begin(), chessBoard.end(), Define::Pieces::empty);
    if (float(emptyCount) / float(cellNum_) > 0.3f) return false;
    const std::vector<int> empties = GetAllAvailableCell();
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
        if (CanCompleteLine(board, side, cell, goal)) return true;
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
    CopyAllAvailableCell(cells);
    return cells;
}

void DataBoard::CopyAllAvailableCell(std::vector<int>& out) const {
    out.clear();
    for (int i = 0; i < int(chessBoard.size()); ++i)
        if (chessBoard[std::size_t(i)] == Define::Pieces::empty) out.push_back(i);
}

std::vector<int> DataBoard::GetAvailableCellAround(int cell) const {
    std::vector<int> cells;
    CopyAvailableCellAround(cell, cells);
    return cells;
}

void DataBoard::CopyAvailableCellAround(int cell, std::vector<int>& cells) const {
    cells.clear();
    if (!IsCellInBoard(cell) || rowNum_ < 1) return;
    struct Step {
        int dRow, dColumn;
    };
    // right, left, up, down, up-right, down-right, up-left, down-left
    static constexpr Step kNeighbours[] = {{0, 1},  {0, -1}, {-1, 0},  {1, 0},
                                           {-1, 1}, {1, 1},  {-1, -1}, {1, -1}};
    const int row = cell / rowNum_;
    const int column = cell % rowNum_;
    for (const Step& step : kNeighbours) {
        const int r = row + step.dRow;
        const int c = column + step.dColumn;
        if (r < 0 || r >= rowNum_ || c < 0 || c >= rowNum_) continue;
        const int neighbour = r * rowNum_ + c;
        if (IsCellEmpty(neighbour)) cells.push_back(neighbour);
    }
}

std::vector<int> DataBoard::CheckAble2Win(const std::vector<Define::Pieces>& board,
                                          Define::Pieces side, int cell, int goal) const {
    int stride = 0;
    const int last = RunEnd(board, side, cell, goal, stride);
    if (last < 0) return {};
    std::vector<int> cells;
    cells.reserve(std::size_t(goal));
    for (int j = goal - 1; j >= 0; --j)
        cells.push_back(last - j * stride);
    return cells;
}

bool DataBoard::CanCompleteLine(const std::vector<Define::Pieces>& board, Define::Pieces side,
                                int cell, int goal) const {
    int stride = 0;
    return RunEnd(board, side, cell, goal, stride) >= 0;
}

int DataBoard::RunEnd(const std::vector<Define::Pieces>& board, Define::Pieces side, int cell,
                      int goal, int& stride) const {
    if (goal < 1 || rowNum_ < 1 || board.size() != chessBoard.size() || !IsCellInBoard(cell))
        return -1;
    // The log test is made here, once, so the unlogged walk carries no logging at all.
    if (eng::log::Enabled(eng::log::Level::info))
        return FindRunEnd<true>(board.data(), side, cell, goal, stride);
    return FindRunEnd<false>(board.data(), side, cell, goal, stride);
}

template <bool kLogged>
int DataBoard::FindRunEnd(const Define::Pieces* board, Define::Pieces side, int cell, int goal,
                          int& stride) const {
    const LineSpan* spans = &lineSpans_[std::size_t(cell) * kDirections];
    for (int d = kRow; d < kDirections; ++d) {
        const LineSpan span = spans[d];
        const int step = strides_[d];
        if constexpr (kLogged) {
            if (d >= kLeftCorner) {
                const int n = rowNum_;
                eng::log::Info("CheckAble2Win ", kLineNames[d], " row = ", cell / n,
                               ", column = ", cell % n);
                eng::log::Info("CheckAble2Win ", kLineNames[d], " beginX = ", span.first % n,
                               ", beginY = ", span.first / n);
            }
        }
        int run = 0;
        int index = span.first;
        for (int k = 0; k < span.length; ++k, index += step) {
            if constexpr (kLogged)
                eng::log::Info("CheckAble2Win ", kLineNames[d], " cell index = ", index);
            run = board[index] == side ? run + 1 : 0;
            if constexpr (kLogged)
                if (d == kLeftCorner) eng::log::Info("winningList.Count: ", run, "goal: ", goal);
            if (run >= goal) {
                stride = step;
                return index;
            }
            // Unlogged, a line stops as soon as too few cells are left for a run.
            if constexpr (!kLogged)
                if (run + span.length - 1 - k < goal) break;
        }
        // The logged walk names the step it takes off the board above the top row before
        // stopping; the other lines stop at an edge without one.
        if constexpr (kLogged) {
            const int n = rowNum_;
            if (d == kRightCorner && span.first / n + 1 < n - span.first % n)
                eng::log::Info("CheckAble2Win ", kLineNames[d], " cell index = ", index);
        }
    }
    return -1;
}
