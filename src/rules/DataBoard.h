#pragma once
// The board of the round in progress and the one judge of a move's consequences: it places the
// pieces, finds a completed line through its threat finder and declares wins and draws. The game
// screen reports every move here; the computer reads copies of the board, its empty cells and the
// last move. A single service for the whole run; each round starts with StartGame.
//
// Cells are named by their row-major index from 0 (row * rowNum + column); -1 is no cell.
#include <cstdint>
#include <vector>

#include "core/Singleton.h"
#include "rules/Define.h"

class DataBoard : public Singleton<DataBoard> {
  public:
    // Largest board side a round may have: far beyond any screen, small enough that the cell
    // count and every index stay well inside 32 bits.
    static constexpr std::int32_t kMaxRowNum = 100;

    // Begins a round on the controller's present level: an empty board of RowNum x RowNum cells,
    // no moves, no winner. Without a usable present level it warns and changes nothing.
    void StartGame();
    // Places `side` on `cell`, then ends the round on a completed line (a win, tested first) or
    // on a full or hopeless board (a draw). A move off the board, on a taken cell, by no side or
    // after the end is refused with a warning and changes nothing.
    void PlayStep(Define::Pieces side, int cell);
    // Takes back the last `count` moves: their cells are empty again, the last move is the one
    // played before them, and a round they had ended is open again. Logs the cells taken back.
    // Refused with a warning, changing nothing, when count is below 1 or more than the moves
    // played. Returns whether the moves were taken back.
    bool TakeBackSteps(int count);
    // True when at most 30 % of the cells are empty and neither side could complete a line even
    // if it received every empty cell.
    bool CheckDraw() const;
    // A copy of the cells; changing it leaves the board alone.
    std::vector<Define::Pieces> GetChessBoard() const;
    // Overwrites `out` with the cells, reusing its storage (for callers that copy every turn).
    void CopyChessBoard(std::vector<Define::Pieces>& out) const;
    bool IsCellInBoard(int cell) const;
    bool IsCellEmpty(int cell) const;
    // Every empty cell in ascending order.
    std::vector<int> GetAllAvailableCell() const;
    // The same into `out`, reusing its storage (for callers that ask every turn).
    void CopyAllAvailableCell(std::vector<int>& out) const;
    // The empty neighbours of `cell` in the order right, left, up, down, up-right, down-right,
    // up-left, down-left, never wrapping across an edge; empty for a cell off the board.
    std::vector<int> GetAvailableCellAround(int cell) const;
    // The same into `out`, reusing its storage.
    void CopyAvailableCellAround(int cell, std::vector<int>& out) const;
    // The first `goal` cells of the first unbroken run of at least `goal` pieces of `side` on the
    // four lines through `cell` (row, column, diagonal, anti-diagonal, each in scan order), or an
    // empty list. `board` is only read; it must have as many cells as this board, `cell` must be
    // on it and `goal` at least 1, otherwise the result is empty.
    std::vector<int> CheckAble2Win(const std::vector<Define::Pieces>& board, Define::Pieces side,
                                   int cell, int goal) const;
    // Whether CheckAble2Win would find a run, through the same scan with the same log lines,
    // without listing its cells: for callers that only test the answer.
    bool CanCompleteLine(const std::vector<Define::Pieces>& board, Define::Pieces side, int cell,
                         int goal) const;

    int rowNum() const { return rowNum_; }
    int cellNum() const { return cellNum_; }
    int stepNum() const { return stepNum_; }
    bool isEnd() const { return isEnd_; }
    int winCell() const { return winCell_; }
    const std::vector<int>& winList() const { return winList_; }
    Define::Pieces winSide() const { return winSide_; }
    int lastCell() const { return lastCell_; }
    // The cells played in this round, in order; the side of each is on the board.
    const std::vector<int>& moves() const { return moves_; }

  private:
    // Looks for a line of linkNum through `cell` on the live board; records it in winList.
    bool CheckWinLink(Define::Pieces side, int cell);
    // True when `side` has a line of `goal` through one of the listed cells of `board`.
    bool HaveWinLink(const std::vector<Define::Pieces>& board, Define::Pieces side,
                     const std::vector<int>& emptyList, int goal) const;
    // True when `side` on every empty cell would complete a line somewhere.
    bool CouldStillComplete(Define::Pieces side, const std::vector<int>& emptyList) const;

    // The four lines through a cell, in the order the scan tries them.
    enum Direction { kRow, kColumn, kLeftCorner, kRightCorner, kDirections };
    // Where one line through a cell lies: its first cell and how many of its cells are on the
    // board. The step between its cells is the direction's stride.
    struct LineSpan {
        std::int32_t first = 0;
        std::int32_t length = 0;
    };
    // Lays out the lines through every cell for the present side; run when the side changes.
    void LayOutLines();
    // The last cell of the first run of `goal` pieces of `side` on the lines through `cell`, or
    // -1; `stride` receives the step of the line it lies on. The one walk behind every line
    // query: `kLogged` writes the scan's info lines, and the caller chooses it once per query.
    template <bool kLogged>
    int FindRunEnd(const Define::Pieces* board, Define::Pieces side, int cell, int goal,
                   int& stride) const;
    // The same for a query whose arguments fit the board, with the log test made once.
    int RunEnd(const std::vector<Define::Pieces>& board, Define::Pieces side, int cell, int goal,
               int& stride) const;

    std::vector<Define::Pieces> chessBoard;
    std::int32_t linkNum = 0;
    std::int32_t rowNum_ = 0;
    std::int32_t cellNum_ = 0;
    std::int32_t stepNum_ = 0;
    bool isEnd_ = false;
    std::int32_t winCell_ = -1;
    std::vector<int> winList_;
    Define::Pieces winSide_ = Define::Pieces::empty;
    std::int32_t lastCell_ = -1;
    std::vector<int> moves_;
    // The lines through each cell, kDirections to a cell, and the step of each direction.
    std::vector<LineSpan> lineSpans_;
    std::int32_t strides_[kDirections] = {};
};
