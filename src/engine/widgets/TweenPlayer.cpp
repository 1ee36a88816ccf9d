#include "engine/widgets/TweenPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Scene.h"

namespace eng {
namespace {
float Eased(TweenPlayer::Ease ease, float t) {
    switch (ease) {
        case TweenPlayer::Ease::linear:
            return t;
        case TweenPlayer::Ease::easeOut:
            return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        case TweenPlayer::Ease::easeInOut:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case TweenPlayer::Ease::backOut: {
            const float c1 = 1.70158f, c3 = c1 + 1.0f;
            return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
        }
    }
    return t;
}
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
}  // namespace

void TweenPlayer::PlayForward() {
    Play(true);
}
void TweenPlayer::PlayReverse() {
    Play(false);
}

bool TweenPlayer::Reducing() const {
    return GetScene().GetAppearance().Current().reducedMotion;
}

float TweenPlayer::PlaySeconds() const {
    if (!Reducing()) return duration;
    return reduced == Reduced::fade ? std::min(duration, kReducedFadeSeconds) : 0.0f;
}

void TweenPlayer::Play(bool forward) {
    forward_ = forward;
    delayLeft_ = delay;
    if (Reducing() && reduced != Reduced::fade) {
        // No motion: the play is over as it starts.
        factor_ = reduced == Reduced::still || forward ? 1.0f : 0.0f;
        delayLeft_ = 0.0f;
        Apply();
        SetEnabled(false);
        return;
    }
    if (delay <= 0.0f && factor_ == (forward ? 1.0f : 0.0f)) {
        // Already there: the play has arrived as it starts. Holding an animation at its end by
        // playing it again every frame then costs nothing and keeps no frame loop awake.
        Apply();
        SetEnabled(false);
        return;
    }
    SetEnabled(true);
    GetScene().RequestFrame();
}

void TweenPlayer::Sample(float factor) {
    factor_ = std::clamp(factor, 0.0f, 1.0f);
    Apply();
}

void TweenPlayer::OnTick() {
    float dt = float(GetScene().DeltaTime());
    if (delayLeft_ > 0.0f) {
        const float used = std::min(delayLeft_, dt);
        delayLeft_ -= used;
        dt -= used;
    }
    const float seconds = PlaySeconds();
    const float step = seconds > 0.0f ? dt / seconds : 1.0f;
    const float target = forward_ || (Reducing() && reduced == Reduced::still) ? 1.0f : 0.0f;
    factor_ = std::clamp(factor_ + (target > factor_ ? step : -step), 0.0f, 1.0f);
    // Frame steps add up with rounding errors; a play that is within a hair of its end is there.
    const bool arrived = std::abs(target - factor_) < 1e-4f;
    if (arrived) factor_ = target;
    Apply();
    if (arrived)
        SetEnabled(false);
    else
        GetScene().RequestFrame();
}

void TweenPlayer::Apply() {
    Node& node = GetNode();
    // A reduced play is a plain fade: everything but the alpha rests at its end values.
    const bool fading = reduced == Reduced::fade && Reducing();
    const float t = fading ? factor_ : Eased(ease, factor_);
    const float moved = fading ? 1.0f : t;
    if (position_) node.anchoredPosition = Lerp(position_->from, position_->to, moved);
    if (scale_) node.localScale = Lerp(scale_->from, scale_->to, moved);
    if (alpha_) node.alpha = alpha_->from + (alpha_->to - alpha_->from) * t;
}

}  // namespace eng
