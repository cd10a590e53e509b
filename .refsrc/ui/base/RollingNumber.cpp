/*
 * Counts a displayed integer towards a target. SetNumber fixes speed and direction from the value
 * now shown, and Update then waits out the pause and moves CurrentValue frame by frame, redrawing
 * through Refresh.
 */
#include "ui/base/RollingNumber.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "ui/base/FormatNumber.h"
#include "ui/base/StringFormat.h"

namespace Orrindale::Kestova {

void RollingNumber::CheckDependencies() {
    IsAssigned(Display, "Display");
    IsAssigned(Format, "Format");
}

void RollingNumber::SetNumber(int value, float seconds, float pause) {
    TargetValue = value;
    if (seconds > 0.0f) {
        Accumulator = 0.0f;
        // Subtracted in 64 bits, since two distant ints could overflow. From 40 to 100 in 2
        // seconds gives 60 / 2 = 30 units a second.
        const std::int64_t difference = std::int64_t{value} - CurrentValue;
        Speed = static_cast<float>(std::llabs(difference)) / seconds;
        Sign = difference < 0 ? -1 : 1;
    } else {
        CurrentValue = value;
        Refresh();
    }
    Pause = pause;
}

std::string RollingNumber::text() const {
    return Display ? Display->text : std::string();
}

void RollingNumber::SetText(const std::string& text) {
    if (Display) Display->text = text;
}

void RollingNumber::Refresh() {
    SetText(Format ? Format->Format(CurrentValue) : StringFormat::Coins(CurrentValue));
}

void RollingNumber::Update() {
    if (Pause > 0.0f) {
        Pause -= engine::Time::deltaTime();
        // The frame that uses up the pause does not roll yet.
        return;
    }
    if (CurrentValue == TargetValue) return;
    Accumulator += static_cast<float>(Sign) * engine::Time::deltaTime() * Speed;
    const double step = std::floor(static_cast<double>(Accumulator));
    // Carries the fraction over: counting up, 0.4 + 1.3 = 1.7 moves 1 and keeps 0.7.
    Accumulator = std::fmod(Accumulator, 1.0f);
    // In 64 bits and against the target, so a huge step can neither overflow nor pass it.
    double next = static_cast<double>(CurrentValue) + step;
    if (Sign > 0 ? next > TargetValue : next < TargetValue) next = TargetValue;
    CurrentValue = static_cast<int>(next);
    Refresh();
    // Comes last, so a callback may start another roll with SetNumber.
    if (CurrentValue == TargetValue) OnDone.Invoke();
}

}  // namespace Orrindale::Kestova
