/*
 * Keeps a clock that starts at zero on every enabling, and on each frame derives from it the
 * label, its colour and its pop scale.
 */
#include "race/hud/CountdownUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/hud/HudStyle.h"

std::string CountdownUI::TextAt(float countdownTime, float elapsed) {
    const float left = countdownTime - elapsed;
    // With a count of 3, 0.5 s in leaves 2.5 and shows 3; at exactly 3 s nothing is left and GO
    // appears.
    if (!(left > 0.0f)) return "GO";
    return std::to_string(static_cast<long>(std::ceil(left)));
}

float CountdownUI::PopScale(float since) {
    const float t = std::clamp(since / 0.25f, 0.0f, 1.0f);
    // Eases out by a square: 0.125 s in, t is 0.5 and the scale 1.15.
    return 1.0f + 0.6f * (1.0f - t) * (1.0f - t);
}

void CountdownUI::OnEnable() {
    elapsed_ = 0.0f;
    // An empty label differs from the first number, so Show restarts the pop.
    shown_.clear();
    Show();
}

void CountdownUI::Update() {
    elapsed_ += engine::Time::deltaTime();
    Show();
}

void CountdownUI::Show() {
    const std::string text = TextAt(CountdownTime, elapsed_);
    if (text != shown_) {
        shown_ = text;
        shownSince_ = elapsed_;
    }
    if (Number) {
        Number->text = shown_;
        Number->color = shown_ == "GO" ? HudStyle::kAccent : HudStyle::kText;
    }
    if (Pop) {
        const float s = PopScale(elapsed_ - shownSince_);
        Pop->scale = {s, s};
    }
}
