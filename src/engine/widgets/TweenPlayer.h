#pragma once
// Plays a view animation on its node: position, scale and alpha tracks between a "from" and a
// "to" value. PlayForward runs towards "to", PlayReverse towards "from", each from wherever the
// animation stands; the player disables itself when a play reaches its end.
#include <optional>

#include "engine/Component.h"
#include "engine/Geometry.h"

namespace eng {

class TweenPlayer : public Component {
  public:
    enum class Ease { linear, easeOut, easeInOut, backOut };

    // Seconds one full play takes (from 0 to 1 of the animation).
    float duration = 0.25f;
    // Seconds before a play starts moving.
    float delay = 0.0f;
    Ease ease = Ease::easeOut;

    // What a play becomes while the desktop asks for reduced motion: it arrives at once (jump);
    // only its alpha plays, linearly, over at most kReducedFadeSeconds, its other tracks resting
    // at their end values (fade); or it rests at its end values whatever is played (still).
    enum class Reduced { jump, fade, still };
    Reduced reduced = Reduced::jump;
    static constexpr float kReducedFadeSeconds = 0.1f;
    // Seconds one full play takes now: `duration`, or what reduced motion makes of it.
    float PlaySeconds() const;

    void TweenPosition(Vec2 from, Vec2 to) { position_ = Track<Vec2>{from, to}; }
    void TweenScale(Vec2 from, Vec2 to) { scale_ = Track<Vec2>{from, to}; }
    void TweenAlpha(float from, float to) { alpha_ = Track<float>{from, to}; }

    // Enables the player and runs it towards its end values; a play that starts where it would
    // end (and has no delay) arrives at once and leaves the player disabled.
    void PlayForward();
    // Enables the player and runs it back towards its start values (at once when already there).
    void PlayReverse();
    // Jumps to `factor` (0 = start values, 1 = end values) without playing.
    void Sample(float factor);
    float Factor() const { return factor_; }
    bool PlayingForward() const { return forward_; }
    // True while enabled: a play is under way.
    bool IsRunning() const { return Enabled(); }
    // True when not running and resting at its end (forward) or start values.
    bool RestsAt(bool forward) const { return !IsRunning() && factor_ == (forward ? 1.0f : 0.0f); }

  protected:
    void OnTick() override;

  private:
    template <class V>
    struct Track {
        V from, to;
    };
    void Play(bool forward);
    void Apply();
    bool Reducing() const;

    std::optional<Track<Vec2>> position_, scale_;
    std::optional<Track<float>> alpha_;
    float factor_ = 0.0f;
    float delayLeft_ = 0.0f;
    bool forward_ = true;
};

}  // namespace eng
