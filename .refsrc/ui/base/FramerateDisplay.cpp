/*
 * Turns the durations kept by Framerate into text at a limited pace. Update gathers unscaled time
 * and calls Refresh once enough has passed; each text is optional.
 */
#include "ui/base/FramerateDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "ui/base/StringFormat.h"

namespace Orrindale::Kestova {

namespace {

// Seconds per frame to frames per second: 0.02 gives 50. Zero, as before the first sample, gives 0
// instead of a division by zero.
double Rate(float seconds) {
    return seconds > 0.0f ? 1.0 / static_cast<double>(seconds) : 0.0;
}

}  // namespace

void FramerateDisplay::Awake() {
    // Leaves before Singleton::Awake, so a removed overlay is never registered.
    if (!kDevChecks && !ShowInAnyBuild) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    Singleton::Awake();
    if (IsDuplicate) return;
    // 4 refreshes a second give 0.25 s between them; a rate of 0 or less falls back to one second.
    TimeToRefresh = RefreshRate > 0.0f ? 1.0f / RefreshRate : 1.0f;
}

void FramerateDisplay::Update() {
    TimePassed += engine::Time::unscaledDeltaTime();
    if (TimePassed < TimeToRefresh) return;
    TimePassed = 0.0f;
    Refresh();
}

void FramerateDisplay::Refresh() {
    if (!Fps) Fps = engine::Ref<Framerate>(Framerate::GetInstance());
    if (!Fps) return;
    if (Display)
        Display->text = StringFormat::Composite(
            StringFormat::FRAMERATE, {static_cast<double>(Fps->Current) * 1000.0, Rate(Fps->Current)});
    if (Average) Average->text = StringFormat::Composite(StringFormat::FPS, {Rate(Fps->Average)});
    if (LowOnePercent)
        LowOnePercent->text = StringFormat::Composite(StringFormat::FPS, {Rate(Fps->LowOnePercent)});
    if (LowZeroOnePercent)
        LowZeroOnePercent->text = StringFormat::Composite(StringFormat::FPS, {Rate(Fps->LowZeroOnePercent)});
}

}  // namespace Orrindale::Kestova
