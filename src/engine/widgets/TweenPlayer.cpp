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

void TweenPlayer::Play(bool forward) {
    forward_ = forward;
    delayLeft_ = delay;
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
    const float step = duration > 0.0f ? dt / duration : 1.0f;
    const float target = forward_ ? 1.0f : 0.0f;
    factor_ = std::clamp(factor_ + (forward_ ? step : -step), 0.0f, 1.0f);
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
    const float t = Eased(ease, factor_);
    if (position_) node.anchoredPosition = Lerp(position_->from, position_->to, t);
    if (scale_) node.localScale = Lerp(scale_->from, scale_->to, t);
    if (alpha_) node.alpha = alpha_->from + (alpha_->to - alpha_->from) * t;
}

}  // namespace eng
