#include "engine/core/WallClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct State {
    bool started = false;
    double origin = 0.0;  // Unix seconds at run time 0
    std::optional<std::int64_t> pinned;
};

double SystemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The current engine's state, started at the system time on first use.
State& Started(Engine& engine) {
    State& s = engine.Services().Get<State>();
    if (!s.started) {
        s.started = true;
        s.origin = SystemSeconds() - engine.clock.runTime;
    }
    return s;
}

double Unbounded(Engine& engine, State& s) {
    return s.origin + engine.clock.runTime;
}

std::int64_t Whole(double seconds) {
    return static_cast<std::int64_t>(
        std::clamp(std::floor(seconds), 0.0, static_cast<double>(WallClock::kLatest)));
}
}  // namespace

std::int64_t WallClock::Now() {
    Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) return Whole(SystemSeconds());
    State& s = Started(*engine);
    if (s.pinned) return *s.pinned;
    return Whole(Unbounded(*engine, s));
}

void WallClock::AddSuspended(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return;
    Shift(seconds);
}

void WallClock::Shift(double seconds) {
    if (!std::isfinite(seconds)) return;
    Engine& engine = Engine::Current();
    State& s = Started(engine);
    // Kept within the range: a clock turned back past 1970 shows 1970, and turning it on again
    // starts from there.
    const double now = Unbounded(engine, s);
    const double to = std::clamp(now + seconds, 0.0, static_cast<double>(kLatest));
    s.origin += to - now;
}

void WallClock::SetTo(std::int64_t unixSeconds) {
    Engine& engine = Engine::Current();
    State& s = Started(engine);
    s.origin = static_cast<double>(std::clamp<std::int64_t>(unixSeconds, 0, kLatest)) - engine.clock.runTime;
}

void WallClock::Pin(std::optional<std::int64_t> unixSeconds) {
    Started(Engine::Current()).pinned = unixSeconds;
}

std::optional<std::int64_t> WallClock::ParseUnixSeconds(std::string_view text) {
    // Digits only: no sign, point, exponent or blanks; at most 12 of them cannot overflow.
    if (text.empty() || text.size() > 12) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > kLatest) return std::nullopt;
    return value;
}

}  // namespace engine
