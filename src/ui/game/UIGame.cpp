#include "ui/game/UIGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "advisor/Advisor.h"
#include "app/GameContrl.h"
#include "data/DataStats.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/GridLayout.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TweenPlayer.h"
#include "rules/DataBoard.h"
#include "rules/players/DataAI.h"
#include "rules/players/DataGameResult.h"
#include "rules/players/DataPlayer.h"
#include "ui/game/UICell.h"
#include "ui/game/UILine.h"

namespace {
// The line's template is drawn for a cell of this side; the line is scaled to the board's cells.
constexpr float kLineTemplateCell = 240.0f;
// The bar lies along the template's x axis, a quarter turn from the angle measured here. The
// rotation keeps these single-precision values on purpose (not pi/2 and 180/pi): the drawn line
// is 0.0456 degrees short of exact, as it always was.
constexpr float kQuarterTurn = 1.57f;
constexpr float kDegreesPerRadian = 57.29578f;

std::shared_ptr<DataLevel> PresentLevel() {
    const GameContrl* ctrl = GameContrl::gGameCtrl;
    return ctrl ? ctrl->GetPresentLevel() : nullptr;
}

// A level whose board the screen can lay out and the board model accepts.
bool HasBoard(const DataLevel* level) {
    return level && level->RowNum > 0 && level->RowNum <= DataBoard::kMaxRowNum;
}
}  // namespace

UIGame::UIGame() = default;
UIGame::~UIGame() = default;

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
    ShowSides();
    ShowHelpers();
}

// The score reads "You 1 : 2 Computer" against the computer and "O 1 : 2 X" between two people.
void UIGame::ShowSides() {
    const bool vsComputer = playerX && playerX->isAI();
    if (uiSideO) uiSideO->text = vsComputer ? "You" : "O";
    if (uiSideX) uiSideX->text = vsComputer ? "Computer" : "X";
}

void UIGame::CreatePlayers() {
    const auto level = PresentLevel();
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
    lastMoveCell_ = -1;
    const auto level = PresentLevel();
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
    HideHint();
    // The computer's view, when shown, starts from the positional table of the new round; the
    // debug labels keep what the last decision wrote until the computer decides again.
    RefreshComputerView();
    UpdateHelpers();
    eng::log::Info("StartGame DataStats.Instance.playTimes = ", playTimes,
                   ", state = ", StateName(state),
                   ", mPresentLevel.GameMode = ", Name(level->GameMode()));
    // Told at once: the frame that opens the round already says whose turn it is.
    ShowStatus();
    FocusBoard();
}

void UIGame::TryAgain() {
    RemoveLine();
    for (UICell* cell : mListCells)
        cell->SetPiece(Define::Pieces::empty);
    StartGame();
}

void UIGame::StartNextGame() {
    const auto level = PresentLevel();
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
    HideHint();
    state = State::ide;
    roundShown_ = false;
    lastMoveCell_ = -1;
    previewCell_ = -1;
}

void UIGame::Options() {
    if (GameContrl* ctrl = GameContrl::gGameCtrl) ctrl->ShowOptions();
}

// --- The frame tick ------------------------------------------------------------------------

void UIGame::OnTick() {
    ShowScore();
    // A second press while the close animates would close (and return) twice.
    if (GetScene().GetInput().KeyDown(eng::Key::back) && uiLastDialog && !IsClosing()) OnClose();
    ReadHelperKeys();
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
    ShowStatus();
    ShowPreview();
    UpdateHelpers();
}

void UIGame::ShowStatus() {
    if (mStatusTxt) mStatusTxt->text = StatusText();
}

// Asks for the board only once a round is shown, so the status line never brings the board
// model into being while the screen is still opening.
std::string UIGame::StatusText() const {
    if (!roundShown_) return {};
    const DataBoard* board = DataBoard::Instance();
    if (!board) return {};
    const bool vsComputer = playerX && playerX->isAI();
    if (board->isEnd()) {
        switch (board->winSide()) {
            case Define::Pieces::O:
                return vsComputer ? "You win!" : "O wins";
            case Define::Pieces::X:
                return vsComputer ? "Computer wins" : "X wins";
            default:
                // A draw is declared early once neither side can complete a line.
                return board->stepNum() < board->cellNum() ? "Draw: no line is possible any more"
                                                           : "Draw: the board is full";
        }
    }
    if (toMove_ == Define::Pieces::O) return vsComputer ? "Your turn" : "O to play";
    return vsComputer ? "Computer is thinking…" : "X to play";
}

bool UIGame::PersonToMove() const {
    return state == State::playerO_turn ||
           (state == State::playerX_turn && playerX && !playerX->isAI());
}

// The cell a press would play on: under the mouse, or with the keyboard focus when the keyboard
// was used last. Only while a person is to move.
void UIGame::ShowPreview() {
    int target = -1;
    bool pressed = false;
    const eng::EventSystem* events = eng::EventSystem::Of(GetScene());
    if (events && PersonToMove()) {
        const eng::Control* control = events->KeyboardLastUsed() && events->FocusVisible()
                                          ? events->Focused()
                                          : events->Hovered();
        const UICell* cell = control ? control->GetNode().GetComponent<UICell>() : nullptr;
        if (cell && cell->GetNode().Parent() == mCellsList) {
            target = cell->cellIndex();
            pressed = control->IsPressed();
        }
    }
    const auto inBoard = [this](int i) { return i >= 0 && std::size_t(i) < mListCells.size(); };
    if (previewCell_ != target && inBoard(previewCell_))
        mListCells[std::size_t(previewCell_)]->ShowPreview(Define::Pieces::empty, false);
    previewCell_ = target;
    if (inBoard(target)) mListCells[std::size_t(target)]->ShowPreview(toMove_, pressed);
}

eng::Control* UIGame::FirstFocus() {
    if (mListCells.empty()) return UIDialog::FirstFocus();
    return mListCells[mListCells.size() / 2]->mClickBtn;
}

// A round begun from the keyboard (a level chosen with Enter, Try again pressed with Enter)
// goes on from the keyboard: the focus comes to the board unless it already rests somewhere
// usable.
void UIGame::FocusBoard() {
    eng::EventSystem* events = eng::EventSystem::Of(GetScene());
    if (!events || !events->KeyboardLastUsed()) return;
    if (const eng::Control* focused = events->Focused(); focused && focused->IsInteractable())
        return;
    if (eng::Control* first = FirstFocus()) events->SetFocus(first, true);
}

// The last move carries the mark until the next one.
void UIGame::MarkLastMove(int cell) {
    const auto inBoard = [this](int i) { return i >= 0 && std::size_t(i) < mListCells.size(); };
    if (inBoard(lastMoveCell_)) mListCells[std::size_t(lastMoveCell_)]->SetLastMove(false);
    lastMoveCell_ = inBoard(cell) ? cell : -1;
    if (inBoard(cell)) mListCells[std::size_t(cell)]->SetLastMove(true);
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
    HideHint();
    cell.SetPiece(player->piece());
    MarkLastMove(index);
    OnPlayerPlaying(*player, index);
    RefreshComputerView();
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
    if (cell >= 0 && std::size_t(cell) < mListCells.size()) {
        mListCells[cell]->SetPiece(ai.piece());
        MarkLastMove(cell);
    }
    if (DataBoard* board = DataBoard::Instance()) board->PlayStep(ai.piece(), cell);
    ai.PlayMove(cell);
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
    RefreshComputerView();
}

// --- Board view ----------------------------------------------------------------------------

void UIGame::CreateCells() {
    const float side = mCanvas ? mCanvas->LocalRect().w : 0.0f;
    if (mLineArea) mLineArea->SetSize({side, side});
    if (mCellsList) mCellsList->SetSize({side, side});
    DestroyCells();
    RemoveLine();
    lastMoveCell_ = -1;
    previewCell_ = -1;
    const auto level = PresentLevel();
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
    const auto level = PresentLevel();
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
