#pragma once
// The game's only source of Unix time (whole seconds since 1970-01-01 00:00:00 UTC). Each engine
// has its own: it starts at the system time when first read (or where Start puts it, the --now
// option) and then moves with the engine's run time, plus the time spent suspended and every change
// of the device's clock. With no engine it reads the system time.
//
//   Unix time = start + run time + suspends + clock changes, kept within 0 … kLatest.
//
// Tests may pin it to a value (Pin); a pinned clock stands still until unpinned.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

class WallClock {
public:
    // 9999-12-31 23:59:59 UTC: the latest start --now accepts and the latest time the clock shows.
    static constexpr std::int64_t kLatest = 253'402'300'799;

    static std::int64_t Now();
    // Time away from the game while it was suspended (the engine's Suspend calls it).
    static void AddSuspended(double seconds);
    // The clock shows `unixSeconds` (0 … kLatest) now and runs on from there: the start (--now)
    // and a device clock set to a time.
    static void SetTo(std::int64_t unixSeconds);
    // The device's clock was moved by `seconds`. Nothing else moves.
    static void Shift(double seconds);
    // Fixes Now() at a value on the current engine until cleared with nullopt.
    static void Pin(std::optional<std::int64_t> unixSeconds);

    // Whole Unix seconds from 0 to kLatest written as plain digits, else nothing.
    static std::optional<std::int64_t> ParseUnixSeconds(std::string_view text);
};

}  // namespace engine
