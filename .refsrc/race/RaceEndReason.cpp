/*
 * Turns an end reason into its enumerator's name. The switch has no default, so a compiler that
 * warns about unhandled enumerators can point out a new one; a value outside the enum, such as 42,
 * comes back as "42".
 */
#include "race/RaceEndReason.h"

std::string RaceEndReasonName(RaceEndReason reason) {
    switch (reason) {
        case RaceEndReason::None:
            return "None";
        case RaceEndReason::Finish:
            return "Finish";
        case RaceEndReason::OutOfBounds:
            return "OutOfBounds";
        case RaceEndReason::Crash:
            return "Crash";
        case RaceEndReason::ReviveDeclined:
            return "ReviveDeclined";
        case RaceEndReason::ReviveExpired:
            return "ReviveExpired";
        case RaceEndReason::Event:
            return "Event";
        case RaceEndReason::TimeLimit:
            return "TimeLimit";
        case RaceEndReason::Quit:
            return "Quit";
    }
    return std::to_string(static_cast<int>(reason));
}
