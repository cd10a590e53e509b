#pragma once
// Every number, timer and short label the interface shows, so that every screen groups thousands,
// signs increments and words counts the same way. Upper-case English, not localised. Numbers go
// through core/NumberFormat with FORMAT: thousands grouped by a space, "." for decimals.
//
// The texts about tracks, categories, tires and trophies take plain values (names, counts), since
// the interface base sits below the career rules that own those objects; the upper-casing and the
// "empty when there is none" rules stay in here.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/NumberFormat.h"

namespace Orrindale::Kestova {

class StringFormat {
public:
    static const NumberFormat::Info& FORMAT();

    static constexpr int ONE_HOUR = 3600;
    static constexpr int ONE_MINUTE = 60;
    static constexpr const char* PAGER = "{0}/{1}";
    static constexpr const char* UNLOCKED_TRACKS = "{0}/{1}";
    static constexpr const char* GATES_STATUS = "{0}/{1}";
    static constexpr const char* RACE_CLOCK = "{0:00}:{1:00}.{2:000}";
    static constexpr const char* SCORED_POINTS = "#,0";
    static constexpr const char* COINS = "#,0";
    static constexpr const char* RACE_PROGRESS = "0 \\%";
    static constexpr const char* SCORE_MULTIPLIER = "0x";
    static constexpr const char* CLOSE_OVERTAKES = "0x";
    static constexpr const char* CAR_MULTIPLIER = "#.0x";
    static constexpr const char* TRACK_MULTIPLIER = "0.0";
    static constexpr const char* SPINS_TEXT = "{0}FREE SPIN{1}";
    static constexpr const char* SPINS_PLUS = "+{0} SPIN{1}";
    static constexpr const char* COINS_TEXT = "{0} COINS";
    static constexpr const char* DAILY_GOALS = "{0}/3";
    static constexpr const char* TIRES_TIMER = "+1 TIRE AFTER {0}M {1}S";
    static constexpr const char* FREE_COINS_TIMER = "WAIT {0}H {1}M";
    static constexpr const char* LONG_TIMER = "{0}H {1}M";
    static constexpr const char* SHORT_TIMER = "{0}M";
    static constexpr const char* M_S_TIMER = "{0}M {1}S";
    static constexpr const char* PENDING_OVERTAKES = "+ #";
    static constexpr const char* RESTOCK = "{0} TIRES";
    static constexpr const char* PREV_CATEGORY = "ALL {0} TRACKS";
    static constexpr const char* PREV_TRACK = "{0} TO UNLOCK";
    static constexpr const char* UNLOCK = "UNLOCK {0}";
    static constexpr const char* ANOTHER_TRACK = "FROM {0}";
    static constexpr const char* CURRENT_TRACK = "FROM CURRENT TRACK";
    static constexpr const char* TRACK_FULLNAME = "{0} - {1}";
    static constexpr const char* FRAMERATE = "{0:0.000} ms/frame ({1:0.0} fps)";
    static constexpr const char* FPS = "{0:0.0}";
    static constexpr const char* STAGE = "STAGE {0}";
    static constexpr const char* UPGRADE = "{0} {1:+0.0;-0.0}";
    static constexpr const char* FLOAT = "{0:+0.0;-0.0}";
    static constexpr const char* CM_INC = "COINS MULTIPLIER {0}";
    static constexpr const char* GATE_EVENT_GOAL = "HIT {0} GATES";
    static constexpr const char* LONG_DRIFT_EVENT_GOAL = "HIT {0} GATE";

    // A value with one of the patterns above, through FORMAT.
    static std::string Pattern(double value, std::string_view pattern);
    static std::string Pattern(std::int64_t value, std::string_view pattern);
    static std::string Pattern(std::uint64_t value, std::string_view pattern);
    // A composite format with FORMAT.
    static std::string Composite(std::string_view format, std::initializer_list<NumberFormat::Arg> args);

    static std::string Multiplier(float value);       // 2.5x; 0.5 reads .5x
    static std::string TrackMultiplier(float value);  // 1.5
    static std::string RaceProgress(float percent);   // 57.3 reads 57 %
    static std::string Coins(int value);
    static std::string Coins(std::uint64_t value);
    static std::string Score(int value);
    static std::string Score(std::uint64_t value);
    static std::string Overtakes(int value);
    static std::string Number(int value);
    static std::string Number(std::uint64_t value);
    static std::string CoinsText(std::uint64_t value);
    static std::string SpinsText(std::uint64_t spins);
    static std::string SpinsPlus(std::uint64_t spins);
    static std::string TiresTimer(int minutes, int seconds);
    static std::string FreeCoins(int hours, int minutes);
    // Tracks of the category unlocked so far over its number of tracks.
    static std::string UnlockedTracks(int unlocked, int tracks);
    // The profile's tires less the pending ones over the capacity.
    static std::string Tires(int tires, int pendingTires, int capacity);
    static std::string Restock(int tiresPerAdvert);
    // Empty when there is no previous category (an empty name).
    static std::string PrevCategory(std::string_view previousCategoryName);
    // Empty when there is no previous track (an empty name).
    static std::string PrevTrack(std::string_view previousTrackName);
    static std::string Unlock(std::uint64_t cost);
    // The track's name in upper case, after its category's ("CITY - HARBOUR") when it has one.
    static std::string TrackFullname(std::string_view trackName, std::string_view categoryName);
    static std::string CurrentTrack();
    static std::string AnotherTrack(std::string_view trackName, std::string_view categoryName);
    static std::string Framerate(float secondsPerFrame);
    static std::string Fps(float secondsPerFrame);
    static std::string Stage(int stage);
    // The name and one space when the increase is zero; else "POWER +1.5".
    static std::string Upgrade(std::string_view name, float increase);
    static std::string Rating(float value);  // one decimal below 10, none from 10 up
    // "1H 5M" from an hour up, else "4M 20S" with the seconds rounded up; a negative or unreadable
    // time (a clock set back) reads as 0.
    static std::string UpgradeTimer(float seconds);
    static std::string EventTimer(std::string_view format, float seconds);
    static std::string Float(float value);  // always signed: +1.5, -0.5, +0.0
    static std::string MultiplierUpgrade(float value);
    static std::string GateEventGoal(int gates);
    // The trophy's enumeration name ("Gold").
    static std::string LongDriftEventGoal(std::string_view trophyName);
    static std::string GatesStatus(int passed, int total);

    static std::string Upper(std::string_view text);
};

}  // namespace Orrindale::Kestova
