/*
 * Holds the quality levels and the index of the chosen one in a per-engine service. Getters go
 * through Read, which falls back to constant defaults without an engine, while changes go through
 * Get and need a current engine. Both setters keep the index inside a non-empty list, which
 * current() relies on when it indexes unchecked.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"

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
    // The index of the last default level: six levels give 5.
    int current = static_cast<int>(DefaultLevels().size()) - 1;
};

// The levels and the current one belong to the engine: a new engine starts at the defaults.
// Without an engine (the executable checking its options) they read as the defaults.
State& Get() {
    return Engine::Current().Services().Get<State>();
}
const State& Read() {
    static const State defaults;
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Services().Get<State>() : defaults;
}
}  // namespace

const std::vector<QualityLevel>& QualitySettings::levels() {
    return Read().levels;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const auto& l : levels()) out.push_back(l.name);
    return out;
}

int QualitySettings::GetQualityLevel() {
    return Read().current;
}

void QualitySettings::SetQualityLevel(int level) {
    Get().current = std::clamp(level, 0, count() - 1);
}

const QualityLevel& QualitySettings::current() {
    const State& s = Read();
    return s.levels[static_cast<std::size_t>(s.current)];
}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels) {
    // An empty list is ignored, since clamping to count() - 1 needs at least one level.
    if (levels.empty()) return;
    Get().levels = std::move(levels);
    // Clamps the old index to the new list: index 5 with three levels becomes 2.
    SetQualityLevel(Get().current);
}

void QualitySettings::Reset() {
    Get() = State();
}

int QualitySettings::FirstStartLevel(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // tolower is undefined for negative char values, hence the cast to unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool software = lower.find("llvmpipe") != std::string::npos ||
                          lower.find("softpipe") != std::string::npos ||
                          lower.find("software") != std::string::npos;
    // Only returns a suggestion and sets nothing. With six levels a software renderer gets 3 and
    // others 5; with two levels both get 1.
    return software ? std::min(kSoftwareRendererLevel, count() - 1) : count() - 1;
}

}  // namespace engine
