#pragma once
// What the game screen tells the views it carries beside its own parts (the status line, the
// marks on the cells, the practice helpers, the computer's view): the moments of a round at
// which what they show may change. Each hook runs on the main thread inside the screen's own
// step, so what an observer shows is up to date in the frame the round changed.
class RoundObserver {
  public:
    virtual ~RoundObserver() = default;
    // New cells and players for a level (the score starts again); no round is under way yet.
    virtual void OnRoundSetUp() {}
    // A round has started: an empty board, the opener to move.
    virtual void OnRoundStarted() {}
    // A piece was placed on `cell`, by a person or the computer.
    virtual void OnMovePlayed(int cell) { (void)cell; }
    // The computer's evaluation of the cells changed (it decided, played, or was taken back).
    virtual void OnEvaluated() {}
    // Moves were taken back: the board, cells and turn are those of the shorter game.
    virtual void OnTakenBack() {}
    // The screen's frame tick, before its state machine steps (the helpers' keys are read here)
    // and after it (what the step left is shown).
    virtual void BeforeStep() {}
    virtual void AfterStep() {}
    // The screen closed: its cells are gone and the round with them.
    virtual void OnScreenClosed() {}
};
