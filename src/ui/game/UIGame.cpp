#include "ui/game/UIGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/GameContrl.h"
#include "data/DataStats.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/GridLayout.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TweenPlayer.h"
#include "rules/DataBoard.h"
#include "rules/players/DataAI.h"
#include "rules/players/DataGameResult.h"
#include "rules/players/DataPlayer.h"
#include "ui/game/RoundObserver.h"
#include "ui/game/RoundView.h"
#include "ui/game/UICell.h"
#include "ui/game/UILine.h"

namespace {
// The line's template is drawn for a cell of this side; the line is scaled to the board's cells.
constexpr float kLineTemplateCell = 240.0f;
// The bar lies along the template's x axis, a quarter turn from the angle measured here. The
// rotation uses these single-precision values on purpose (not pi/2 and 180/pi): the drawn line
// is 0.0456 degrees short of exact, the angle the game's line is defined to have.
constexpr float kQuarterTurn = 1.57f;
constexpr float kDegreesPerRadian = 57.29578f;

// A level whose board the screen can lay out and the board model accepts.
bool HasBoard(const DataLevel* level) {
    return level && level->RowNum > 0 && level->RowNum <= DataBoard::kMaxRowNum;
}
}  // namespace

UIGame::UIGame() = default;
UIGame::~UIGame() = default;

RoundView UIGame::Round() const {
    return RoundView(*this);
}

void UIGame::AddObserver(RoundObserver* observer) {
    if (observer) observers_.push_back(observer);
}

void UIGame::RemoveObserver(RoundObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

template <class Hook>
void UIGame::Tell(Hook hook) {
    for (RoundObserver* observer : observers_)
        hook(*observer);
}

const char* UIGame::StateName(State value) {
    switch (value) {
        case State::ide:
            return "ide";
        case State::start:
            return "start";
        case State::playerO_turn:
            return "playerO_turn";
        case State::playerX_turn:
            return "playerX_turn";
        case State::playerX_AI_turn:
            return "playerX_AI_turn";
        case State::end:
            return "end";
        case State::game_result:
            return "game_result";
    }
    return "ide";
}

eng::Vec2 UIGame::CellPosition(int index, int rowNum, float cellSide) {
    if (rowNum <= 0) return {};
    return {(float(index % rowNum) + 0.5f) * cellSide, -(float(index / rowNum) + 0.5f) * cellSide};
}

// --- Opening, rounds and closing -----------------------------------------------------------

void UIGame::OnShow() {
    cbDialogShow();
    InitGame();
    StartGame();
}

void UIGame::InitGame() {
    gameResult = std::make_shared<DataGameResult>();
    state = State::ide;
    roundShown_ = false;
    CreateCells();
    CreatePlayers();
    Tell([](RoundObserver& o) { o.OnRoundSetUp(); });
}

void UIGame::CreatePlayers() {
    const auto level = GameContrl::PresentLevel();
    const Define::GameMode mode = level ? level->GameMode() : Define::GameMode::PtoAI;
    playerO = std::make_unique<DataPlayer>();
    playerO->SetPiece(Define::Pieces::O);
    if (mode == Define::GameMode::PtoP) {
        playerX = std::make_unique<DataPlayer>();
        playerX->SetPiece(Define::Pieces::X);
    } else {
        playerX = std::make_unique<DataAI>();
    }
    eng::log::Info("CreatePlayers GameMode = ", Name(mode));
}

void UIGame::StartGame() {
    // A round left over from before (a replay chosen while a change was pending) must not
    // reach into the new one.
    DropPendingChange();
    state = State::ide;
    roundShown_ = false;
    const auto level = GameContrl::PresentLevel();
    DataBoard* board = DataBoard::Instance();
    DataStats* stats = DataStats::Instance();
    if (!HasBoard(level.get()) || !board || !stats) return;
    board->StartGame();
    stats->StartGame(*level);
    SetGoalIcon(level->LinkNum);
    for (DataPlayer* player : {playerO.get(), playerX.get()})
        if (player && player->isAI()) player->StartGame(*level);
    const std::int32_t playTimes = stats->playTimes();
    state = playTimes % 2 == 0 ? State::playerO_turn : State::playerX_turn;
    toMove_ = state == State::playerO_turn ? Define::Pieces::O : Define::Pieces::X;
    opener_ = toMove_;
    roundShown_ = true;
    eng::log::Info("StartGame DataStats.Instance.playTimes = ", playTimes,
                   ", state = ", StateName(state),
                   ", mPresentLevel.GameMode = ", Name(level->GameMode()));
    // Told at once: the frame that opens the round already says whose turn it is.
    Tell([](RoundObserver& o) { o.OnRoundStarted(); });
}

void UIGame::TryAgain() {
    RemoveLine();
    for (UICell* cell : mListCells)
        cell->SetPiece(Define::Pieces::empty);
    StartGame();
}

void UIGame::StartNextGame() {
    const auto level = GameContrl::PresentLevel();
    eng::log::Info("StartNextGame mPresentLevel.ID = ", level ? level->ID : 0);
    InitGame();
    StartGame();
}

void UIGame::DoClose() {
    UIDialog::DoClose();
    RemoveLine();
    DestroyCells();
    // The round is over with the screen: a change that completed as the screen closed, or a
    // turn left standing, must not be acted on by the ticks of the next opening.
    DropPendingChange();
    state = State::ide;
    roundShown_ = false;
    Tell([](RoundObserver& o) { o.OnScreenClosed(); });
}

void UIGame::Options() {
    if (GameContrl* ctrl = GameContrl::gGameCtrl) ctrl->ShowOptions();
}

// --- The frame tick ------------------------------------------------------------------------

void UIGame::OnTick() {
    ShowScore();
    // A second press while the close animates would close (and return) twice.
    if (GetScene().GetInput().KeyDown(eng::Key::back) && uiLastDialog && !IsClosing()) OnClose();
    Tell([](RoundObserver& o) { o.BeforeStep(); });
    switch (state) {
        case State::playerO_turn:
            ShowTurn(false);
            break;
        case State::playerX_turn:
            ShowTurn(true);
            if (playerX && playerX->isAI()) {
                playerX->Thinking();
                PrintDebugScore();
                ChangeState(State::playerX_AI_turn, kDelay);
            }
            break;
        case State::playerX_AI_turn:
            if (playerX) OnAIPlaying(*playerX);
            OnRoundFinish();
            PrintDebugScore();
            break;
        case State::end:
            GameEnd();
            break;
        case State::game_result:
            state = State::ide;
            if (GameContrl* ctrl = GameContrl::gGameCtrl; ctrl && gameResult)
                ctrl->ShowGameResult(*gameResult);
            break;
        case State::ide:
        case State::start:
            break;
    }
    Tell([](RoundObserver& o) { o.AfterStep(); });
}

eng::Control* UIGame::FirstFocus() {
    if (eng::Control* middle = FirstFocusOfBoard()) return middle;
    return UIDialog::FirstFocus();
}

// The middle row's middle cell (on an even board, the one below and right of the centre), not
// the middle of the index range, which on an even board lies at the start of a row.
eng::Control* UIGame::FirstFocusOfBoard() {
    if (mListCells.empty()) return nullptr;
    const auto side = std::size_t(std::lround(std::sqrt(double(mListCells.size()))));
    const std::size_t middle = (side / 2) * side + side / 2;
    return mListCells[middle < mListCells.size() ? middle : mListCells.size() / 2]->mClickBtn;
}

bool UIGame::NeedsTick() const {
    // A running indicator keeps the loop awake by itself; one resting at the other side has
    // to be started by the next tick.
    const bool towardsX = state == State::playerX_turn;
    const bool indicatorAway =
        mCurrentTip && !mCurrentTip->IsRunning() && !mCurrentTip->RestsAt(towardsX);
    switch (state) {
        case State::playerO_turn:
            return indicatorAway;
        case State::playerX_turn:
            return indicatorAway || (playerX && playerX->isAI());
        case State::playerX_AI_turn:
        case State::end:
        case State::game_result:
            return true;
        case State::ide:
        case State::start:
            return false;
    }
    return false;
}

void UIGame::ShowScore() {
    if (!gameResult || !mScoreTxt) return;
    mScoreTxt->text = gameResult->ScoreText();
}

// The indicator is started again each frame once it has arrived, which holds it at the side
// to move; at a change of turn it travels over its duration. A play enables the tween player
// itself (and one that starts where it ends leaves it as it is, so a held indicator costs no
// frames).
void UIGame::ShowTurn(bool forward) {
    if (!mCurrentTip || mCurrentTip->IsRunning()) return;
    if (forward)
        mCurrentTip->PlayForward();
    else
        mCurrentTip->PlayReverse();
}

// --- Moves ---------------------------------------------------------------------------------

void UIGame::OnCellClick(UICell& cell) {
    const int index = cell.cellIndex();
    DataPlayer* player = nullptr;
    if (state == State::playerX_turn) {
        if (!playerX || playerX->isAI()) return;
        player = playerX.get();
    } else if (state == State::playerO_turn) {
        player = playerO.get();
    }
    if (!player) return;
    cell.SetPiece(player->piece());
    OnPlayerPlaying(*player, index);
    Tell([index](RoundObserver& o) { o.OnMovePlayed(index); });
    OnRoundFinish();
}

void UIGame::OnPlayerPlaying(DataPlayer& player, int cell) {
    player.SetHitCell(cell);
    eng::log::Info("Player ", Name(player.piece()), " turn, play on cell ", cell);
    if (DataBoard* board = DataBoard::Instance()) board->PlayStep(player.piece(), cell);
}

void UIGame::OnAIPlaying(DataPlayer& ai) {
    const int cell = ai.GetHitCell();
    eng::log::Info("AI ", Name(ai.piece()), " turn, play on cell ", cell);
    // The computer only picks empty cells of the board; anything else is not shown (and the
    // board model refuses it).
    const bool shown = cell >= 0 && std::size_t(cell) < mListCells.size();
    if (shown) mListCells[cell]->SetPiece(ai.piece());
    if (DataBoard* board = DataBoard::Instance()) board->PlayStep(ai.piece(), cell);
    ai.PlayMove(cell);
    if (shown) Tell([cell](RoundObserver& o) { o.OnMovePlayed(cell); });
}

void UIGame::OnRoundFinish() {
    const DataBoard* board = DataBoard::Instance();
    const bool isEnd = board && board->isEnd();
    eng::log::Info("OnRoundFinish DataBoard.Instance.isEnd ", isEnd,
                   ", current state = ", StateName(state));
    if (isEnd) {
        state = State::end;
        return;
    }
    const State next = state == State::playerO_turn ? State::playerX_turn : State::playerO_turn;
    toMove_ = next == State::playerO_turn ? Define::Pieces::O : Define::Pieces::X;
    ChangeState(next, 0.0f);
}

void UIGame::ChangeState(State s, float delay) {
    if (delay != 0.0f) {
        state = State::ide;
        DropPendingChange();
        pendingChange_ = StartRoutine(DelayChangeState(s, delay));
        return;
    }
    eng::log::Info("ChangeState from ", StateName(state), ", to ", StateName(s));
    state = s;
}

eng::Routine UIGame::DelayChangeState(State s, float delay) {
    co_await eng::WaitSeconds{delay};
    pendingChange_ = {};
    state = s;
    eng::log::Info("DelayChangeState s = ", StateName(s));
}

void UIGame::DropPendingChange() {
    if (pendingChange_) StopRoutine(pendingChange_);
    pendingChange_ = {};
}

void UIGame::PrintDebugScore() {
    const auto* ai = dynamic_cast<const DataAI*>(playerX.get());
    if (!ai) return;
    for (std::size_t i = 0; i < mListCells.size(); ++i)
        mListCells[i]->SetDebugScoreText(std::to_string(ai->DebugGetCellScore(int(i))));
    Tell([](RoundObserver& o) { o.OnEvaluated(); });
}

// --- Board view ----------------------------------------------------------------------------

void UIGame::CreateCells() {
    const float side = mCanvas ? mCanvas->LocalRect().w : 0.0f;
    if (mLineArea) mLineArea->SetSize({side, side});
    if (mCellsList) mCellsList->SetSize({side, side});
    DestroyCells();
    RemoveLine();
    const auto level = GameContrl::PresentLevel();
    if (!HasBoard(level.get()) || !mCellsList) return;
    const int rowNum = level->RowNum;
    const float cellSide = side / float(rowNum);
    if (mGrid) {
        mGrid->cellSize = {cellSide, cellSide};
        mGrid->columns = rowNum;
    }
    for (int index = 0; index < rowNum * rowNum; ++index) {
        UICell* cell =
            UICell::Create(*mCellsList, index, [this](UICell& clicked) { OnCellClick(clicked); });
        if (!cell) break;
        mListCells.push_back(cell);
    }
    if (mGrid) mGrid->Layout();
}

void UIGame::SetGoalIcon(int goal) {
    for (eng::Node* icon : {uiGoal3, uiGoal4, uiGoal5})
        if (icon) icon->SetActive(false);
    eng::Node* shown = goal == 5 ? uiGoal5 : goal == 4 ? uiGoal4 : uiGoal3;
    if (shown) shown->SetActive(true);
}

void UIGame::DestroyCells() {
    for (UICell* cell : mListCells)
        cell->DestroyItself();
    mListCells.clear();
}

void UIGame::RemoveLine() {
    for (eng::Node* view : mLine)
        view->Destroy();
    mLine.clear();
}

// --- End of a round ------------------------------------------------------------------------

void UIGame::GameEnd() {
    const DataBoard* board = DataBoard::Instance();
    if (gameResult && board) gameResult->SetGameResult(board->winSide());
    const auto level = GameContrl::PresentLevel();
    if (board && level && board->winList().size() >= 3) DrawWinningLine(board->winList(), *level);
    ChangeState(State::game_result, kDelay);
}

void UIGame::DrawWinningLine(std::vector<int> winList, const DataLevel& level) {
    if (!mLineArea || !mGrid || level.RowNum <= 0) return;
    std::sort(winList.begin(), winList.end());
    const int first = winList.front(), last = winList.back();
    const int n = level.RowNum;
    const int rF = first / n, cF = first % n, rL = last / n, cL = last % n;
    const float c = mGrid->cellSize.x;
    const float dr = float(rF - rL) * c, dc = float(cF - cL) * c;
    const float lineLength = std::sqrt(dr * dr + dc * dc);
    const float angle = std::atan2(float(cF - cL), float(rF - rL));
    std::string pointName, lineName;
    const Define::Pieces winner = gameResult ? gameResult->winSide : Define::Pieces::empty;
    if (winner == Define::Pieces::X) {
        pointName = "Point_red";
        lineName = "Line_red";
    } else if (winner == Define::Pieces::O) {
        pointName = "Point_blue";
        lineName = "Line_blue";
    }
    mLine = UILine::DrawLine(*mLineArea, pointName, {c, c}, lineName, lineLength,
                             c / kLineTemplateCell, (angle + kQuarterTurn) * kDegreesPerRadian,
                             CellPosition(first, n, c), CellPosition(last, n, c));
}

// --- Taking moves back ---------------------------------------------------------------------

bool UIGame::TakeBack(int moves) {
    DataBoard* board = roundShown_ ? DataBoard::Instance() : nullptr;
    if (!board) return false;
    const std::vector<int> before = board->moves();
    if (!board->TakeBackSteps(moves)) return false;
    if (playerX) playerX->TakeBackTo(board->stepNum());

    for (std::size_t i = board->moves().size(); i < before.size(); ++i)
        if (before[i] >= 0 && std::size_t(before[i]) < mListCells.size())
            mListCells[std::size_t(before[i])]->SetPiece(Define::Pieces::empty);
    // Each player's last cell is the one it played last among the moves that remain.
    const std::vector<Define::Pieces> cells = board->GetChessBoard();
    for (DataPlayer* player : {playerO.get(), playerX.get()}) {
        if (!player) continue;
        player->ResetHitCell();
        for (int cell : board->moves())
            if (cells[std::size_t(cell)] == player->piece()) player->SetHitCell(cell);
    }
    toMove_ = board->lastCell() >= 0 ? OtherSide(cells[std::size_t(board->lastCell())]) : opener_;
    state = toMove_ == Define::Pieces::O ? State::playerO_turn : State::playerX_turn;
    Tell([](RoundObserver& o) { o.OnTakenBack(); });
    PrintDebugScore();
    return true;
}
