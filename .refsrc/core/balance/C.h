/*
 * Gathers the literals that code shares by name, so a tag, key or trigger is spelled in one place.
 * Everything is a compile-time constant, with no state and nothing to initialise. The strings must
 * match what lies outside the code, such as scene tags and stored settings, so a changed literal
 * stops matching data already saved under the old one.
 */
#pragma once
// Fixed literals of the game: tags, settings-store keys, animation triggers, speed factors.
class C {
public:
    static constexpr const char* VersionPrefix = "Demo version";
    static constexpr const char* CarTag = "Car";
    static constexpr const char* ResetDriftTag = "ResetDriftCollision";
    static constexpr const char* Signpost = "Signpost";

    static constexpr const char* MutePrefName = "Mute";
    static constexpr const char* QualityPrefName = "Quality";
    static constexpr const char* ControlPrefName = "Control";
    static constexpr const char* CameraIndexPrefName = "CameraIndex";
    static constexpr const char* ArrowControlPrefName = "ArrowControl";
    static constexpr const char* SteerControlPrefName = "SteerControl";
    // The spelling is part of the key: a corrected literal would no longer find a choice stored
    // under this one.
    static constexpr const char* AccelerometrControlPrefName = "AccelerometrControl";
    static constexpr const char* BenchmarkStartedPrefName = "BenchmarkStarted";
    static constexpr const char* BenchmarkCompletedPrefName = "BenchmarkCompleted";

    // Keys of the older key-value profile.
    static constexpr const char* VersionPrefName = "Version";
    static constexpr const char* TotalScorePrefName = "TotalScore";
    static constexpr const char* BestScorePrefName = "BestScore";
    static constexpr const char* RaceTimePrefName = "RaceTime";
    // The stored key is "BestLap", shorter than the constant's name suggests, so search for the
    // literal when tracing profile data.
    static constexpr const char* BestLapTimePrefName = "BestLap";
    static constexpr const char* BestCloseOvertakesPrefName = "BestCloseOvertakes";
    static constexpr const char* BestDistancePrefName = "BestDistance";
    static constexpr const char* BestTotalCoinsPrefName = "BestTotalCoins";
    static constexpr const char* CoinsPrefName = "Coins";
    static constexpr const char* UnlockedCarsPrefName = "UnlockedCars";
    static constexpr const char* LastCarIdPrefName = "LastCarId";
    static constexpr const char* UnlockedTracksPrefName = "UnlockedTracks";

    static constexpr const char* ShowTrigger = "Show";
    static constexpr const char* HideTrigger = "Hide";
    static constexpr const char* CarColorIndex = "CarColorIndex";

    // From metres per second.
    static constexpr float MPHMult = 2.236936f;
    // 3600 seconds per hour over 1000 metres per kilometre: 10 m/s gives 36 km/h, and about 22.4
    // with MPHMult.
    static constexpr float KPHMult = 3.6f;
};
