/*
 * Builds the interface's number, timer and label texts. Most methods pick a pattern constant and
 * pass their values through Pattern (one number) or Composite (numbered placeholders), which both
 * apply the shared FORMAT separators. Some feed one result into another, as AnotherTrack does with
 * TrackFullname. Number is the exception and writes plain digits without grouping.
 */
#include "ui/base/StringFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orrindale::Kestova {

namespace {

// Truncation towards zero that saturates; NaN reads 0.
int Trunc(float value) {
    // Tested first because NaN fails both range checks below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) return 0;
    const double t = std::trunc(static_cast<double>(value));
    // Casting a double outside int's range is undefined, so the limits are returned instead.
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

// Rounds up, then relies on Trunc for NaN and range handling: 19.2 gives 20.
int Ceil(float value) {
    return Trunc(std::ceil(value));
}

}  // namespace

const NumberFormat::Info& StringFormat::FORMAT() {
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const NumberFormat::Info info = [] {
        NumberFormat::Info made;
        made.groupSeparator = " ";
        made.decimalSeparator = ".";
        return made;
    }();
    return info;
}

std::string StringFormat::Pattern(double value, std::string_view pattern) {
    return NumberFormat::Format(value, pattern, FORMAT());
}
// Whole numbers have their own overloads because a double cannot hold every integer above 2^53
// exactly.
std::string StringFormat::Pattern(std::int64_t value, std::string_view pattern) {
    return NumberFormat::Format(value, pattern, FORMAT());
}
std::string StringFormat::Pattern(std::uint64_t value, std::string_view pattern) {
    return NumberFormat::Format(value, pattern, FORMAT());
}
std::string StringFormat::Composite(std::string_view format, std::initializer_list<NumberFormat::Arg> args) {
    return NumberFormat::Composite(format, args, FORMAT());
}

std::string StringFormat::Multiplier(float value) {
    return Pattern(static_cast<double>(value), CAR_MULTIPLIER);
}
std::string StringFormat::TrackMultiplier(float value) {
    return Pattern(static_cast<double>(value), TRACK_MULTIPLIER);
}
std::string StringFormat::RaceProgress(float percent) {
    return Pattern(static_cast<double>(percent), RACE_PROGRESS);
}
std::string StringFormat::Coins(int value) {
    // The explicit 64-bit type is needed: a plain int converts equally well to all three Pattern
    // overloads, so the call would be ambiguous.
    return Pattern(std::int64_t{value}, COINS);
}
std::string StringFormat::Coins(std::uint64_t value) {
    return Pattern(value, COINS);
}
std::string StringFormat::Score(int value) {
    return Pattern(std::int64_t{value}, SCORED_POINTS);
}
std::string StringFormat::Score(std::uint64_t value) {
    return Pattern(value, SCORED_POINTS);
}
std::string StringFormat::Overtakes(int value) {
    return Pattern(std::int64_t{value}, COINS);
}
std::string StringFormat::Number(int value) {
    return std::to_string(value);
}
std::string StringFormat::Number(std::uint64_t value) {
    return std::to_string(value);
}

std::string StringFormat::CoinsText(std::uint64_t value) {
    return Composite(COINS_TEXT, {Coins(value)});
}

std::string StringFormat::SpinsText(std::uint64_t spins) {
    // For 0 or 1 the count is dropped, giving "FREE SPIN"; 5 gives "5 FREE SPINS". The space
    // belongs to the argument, so no leading blank is left when the count is absent.
    if (spins < 2) return Composite(SPINS_TEXT, {"", ""});
    return Composite(SPINS_TEXT, {Coins(spins) + " ", "S"});
}

std::string StringFormat::SpinsPlus(std::uint64_t spins) {
    // Here the count is always shown: 1 gives "+1 SPIN" and 3 gives "+3 SPINS".
    return Composite(SPINS_PLUS, {Coins(spins), spins > 1 ? "S" : ""});
}

std::string StringFormat::TiresTimer(int minutes, int seconds) {
    return Composite(TIRES_TIMER, {minutes, seconds});
}
std::string StringFormat::FreeCoins(int hours, int minutes) {
    return Composite(FREE_COINS_TIMER, {hours, minutes});
}
std::string StringFormat::UnlockedTracks(int unlocked, int tracks) {
    return Composite(UNLOCKED_TRACKS, {unlocked, tracks});
}
std::string StringFormat::Tires(int tires, int pendingTires, int capacity) {
    // Widened before subtracting so that the difference cannot overflow. With 5 tires, 2 pending
    // and a capacity of 8 it reads "3/8".
    return Composite(PAGER, {std::int64_t{tires} - pendingTires, capacity});
}
std::string StringFormat::Restock(int tiresPerAdvert) {
    return Composite(RESTOCK, {tiresPerAdvert});
}

std::string StringFormat::PrevCategory(std::string_view previousCategoryName) {
    if (previousCategoryName.empty()) return {};
    return Composite(PREV_CATEGORY, {Upper(previousCategoryName)});
}

std::string StringFormat::PrevTrack(std::string_view previousTrackName) {
    if (previousTrackName.empty()) return {};
    return Composite(PREV_TRACK, {Upper(previousTrackName)});
}

std::string StringFormat::Unlock(std::uint64_t cost) {
    return Composite(UNLOCK, {Coins(cost)});
}

std::string StringFormat::TrackFullname(std::string_view trackName, std::string_view categoryName) {
    // Without a category the separator is left out as well.
    if (categoryName.empty()) return Upper(trackName);
    return Composite(TRACK_FULLNAME, {Upper(categoryName), Upper(trackName)});
}

std::string StringFormat::CurrentTrack() {
    return CURRENT_TRACK;
}

std::string StringFormat::AnotherTrack(std::string_view trackName, std::string_view categoryName) {
    return Composite(ANOTHER_TRACK, {TrackFullname(trackName, categoryName)});
}

std::string StringFormat::Framerate(float secondsPerFrame) {
    // A frame of 0.025 seconds reads "25.000 ms/frame (40.0 fps)". The time must be above zero for
    // the rate to be finite.
    return Composite(FRAMERATE, {1000.0f * secondsPerFrame, 1.0f / secondsPerFrame});
}

std::string StringFormat::Fps(float secondsPerFrame) {
    return Composite(FPS, {1.0f / secondsPerFrame});
}

std::string StringFormat::Stage(int stage) {
    return Composite(STAGE, {stage});
}

std::string StringFormat::Upgrade(std::string_view name, float increase) {
    const float magnitude = std::fabs(increase);
    // The relative term is always smaller than a non-zero magnitude, so the tiny fixed term
    // decides: just zero and values within a few of the smallest float steps count as no increase.
    const float tolerance = std::max(1e-6f * magnitude, 8.0f * std::numeric_limits<float>::denorm_min());
    if (magnitude < tolerance) return std::string(name) + " ";
    return Composite(UPGRADE, {name, increase});
}

std::string StringFormat::Rating(float value) {
    return Pattern(static_cast<double>(value), value < 10.0f ? "0.0" : "0");
}

std::string StringFormat::UpgradeTimer(float seconds) {
    if (!(seconds > 0.0f)) seconds = 0.0f;  // negative (a clock set back) or NaN
    // 3900 seconds gives 1 hour, and the 300 left over give 5 minutes: "1H 5M".
    const int hours = Trunc(seconds / static_cast<float>(ONE_HOUR));
    const float minutes =
        (seconds - static_cast<float>(ONE_HOUR) * static_cast<float>(hours)) / static_cast<float>(ONE_MINUTE);
    // From an hour up the leftover seconds are dropped, not rounded up.
    if (hours != 0) return Composite(LONG_TIMER, {hours, Trunc(minutes)});
    int wholeMinutes = Trunc(minutes);
    // Rounding up keeps a running timer from reading 0S before it ends: 259.5 seconds leaves 19.5
    // after 4 minutes and reads "4M 20S".
    int rest = Ceil(seconds - static_cast<float>(ONE_MINUTE) * static_cast<float>(wholeMinutes));
    // Rounding up can fill the minute: 119.5 seconds gives 1 minute and 60, which is carried over
    // to read "2M 0S".
    if (rest == ONE_MINUTE) {
        ++wholeMinutes;
        rest = 0;
    }
    return Composite(M_S_TIMER, {wholeMinutes, rest});
}

std::string StringFormat::EventTimer(std::string_view format, float seconds) {
    // The caller's format receives the finished timer text as {0}, not the seconds.
    return Composite(format, {UpgradeTimer(seconds)});
}

std::string StringFormat::Float(float value) {
    return Composite(FLOAT, {value});
}

std::string StringFormat::MultiplierUpgrade(float value) {
    // Float has already added the sign, so 0.5 reads "COINS MULTIPLIER +0.5".
    return Composite(CM_INC, {Float(value)});
}

std::string StringFormat::GateEventGoal(int gates) {
    return Composite(GATE_EVENT_GOAL, {gates});
}

std::string StringFormat::LongDriftEventGoal(std::string_view trophyName) {
    return Composite(LONG_DRIFT_EVENT_GOAL, {trophyName});
}

std::string StringFormat::GatesStatus(int passed, int total) {
    return Composite(GATES_STATUS, {passed, total});
}

std::string StringFormat::Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace Orrindale::Kestova
