#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {
std::vector<QualityLevel> DefaultLevels() {
    return {
        {"Very Low", ShadowQuality::Off, 0.0f},     {"Low", ShadowQuality::Off, 0.0f},
        {"Medium", ShadowQuality::Low, 40.0f},      {"High", ShadowQuality::Low, 70.0f},
        {"Very High", ShadowQuality::High, 100.0f}, {"Ultra", ShadowQuality::High, 150.0f},
    };
}

struct State {
    std::vector<QualityLevel> levels = DefaultLevels();
    int current = static_cast<int>(DefaultLevels().size()) - 1;
};

// The levels and the current one belong to the engine: a new engine starts at the defaults.
State& Get() {
    return Engine::Current().Services().Get<State>();
}
}  // namespace

const std::vector<QualityLevel>& QualitySettings::levels() {
    return Get().levels;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const auto& l : levels()) out.push_back(l.name);
    return out;
}

int QualitySettings::GetQualityLevel() {
    return Get().current;
}

void QualitySettings::SetQualityLevel(int level) {
    Get().current = std::clamp(level, 0, count() - 1);
}

const QualityLevel& QualitySettings::current() {
    return Get().levels[Get().current];
}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels) {
    if (levels.empty()) return;
    Get().levels = std::move(levels);
    SetQualityLevel(Get().current);
}

void QualitySettings::Reset() {
    Get() = State();
}

}  // namespace engine
