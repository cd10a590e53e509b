#pragma once
// What a remotely set number must satisfy before its field takes it: an interval, optionally with
// 0 allowed besides ("at least 1, or 0 for none"). A value that breaks its key's rule leaves the
// field as authored. The empty rule takes every value.
#include <limits>
#include <string>

struct RemoteConfigRule {
    std::string Text;  // how the log names the rule, "at least 1"; empty for the rule that takes all
    double Min = -std::numeric_limits<double>::infinity();
    double Max = std::numeric_limits<double>::infinity();
    bool MinOpen = false;      // Min itself is outside
    bool ZeroAllowed = false;  // 0 is taken whatever the interval says

    bool Holds(double value) const;
    bool TakesAll() const { return Text.empty(); }

    static RemoteConfigRule AtLeast(double min);
    static RemoteConfigRule Above(double min);
    static RemoteConfigRule Between(double min, double max);
    // Counts of claims and the like: at least `min`, or 0 for none.
    static RemoteConfigRule AtLeastOrZero(double min);
};
