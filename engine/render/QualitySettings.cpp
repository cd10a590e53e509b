/*
 * Holds the quality levels and the current index in one shared state, built on first use. The list
 * is never empty and the index stays inside it, which lets current() index unchecked.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<QualityLevel> DefaultLevels() {
    return {
        {"Very Low", ShadowQuality::Off, 0.0f},        {"Low", ShadowQuality::Off, 0.0f},
        {"Medium", ShadowQuality::Low, 40.0f},         {"High", ShadowQuality::Low, 70.0f},
        {"Very High", ShadowQuality::High, 100.0f, 4}, {"Ultra", ShadowQuality::High, 150.0f, 4},
    };
}

struct State {
    std::vector<QualityLevel> levels = DefaultLevels();
    // Index of the last level: 6 - 1 = 5.
    int current = static_cast<int>(DefaultLevels().size()) - 1;
};

State& Get() {
    static State s;
    return s;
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
    // With six levels, 9 becomes 5 and -1 becomes 0.
    Get().current = std::clamp(level, 0, count() - 1);
}

const QualityLevel& QualitySettings::current() {
    return Get().levels[Get().current];
}

// An empty list is ignored. References from levels() or current() don't outlast a replacement.
void QualitySettings::SetLevels(std::vector<QualityLevel> levels) {
    if (levels.empty()) return;
    Get().levels = std::move(levels);
    // Clamps the old index again: 5 becomes 1 with two levels.
    SetQualityLevel(Get().current);
}

void QualitySettings::Reset() {
    Get() = State();
}

}  // namespace engine
