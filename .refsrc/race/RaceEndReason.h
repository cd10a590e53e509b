#pragma once
// How a race ended, as the controller records it at its first end.
#include <string>

enum class RaceEndReason : int {
    None = 0,  // still running
    Finish,
    OutOfBounds,
    Crash,
    ReviveDeclined,
    ReviveExpired,
    Event,
    TimeLimit,
    Quit,
};

std::string RaceEndReasonName(RaceEndReason reason);
