/*
 * Builds intervals together with their log wording and tests numbers against them. Each factory
 * starts from the unbounded rule and narrows the ends it needs. It must also set Text, because
 * TakesAll treats a rule with empty Text as no rule and Read then ignores the bounds.
 */
#include "core/RemoteConfigRule.h"

#include <charconv>

namespace {

std::string Number(double value) {
    char buffer[32];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

}  // namespace

bool RemoteConfigRule::Holds(double value) const {
    if (value != value) return false;  // NaN is in no interval
    // Tested before the interval: with AtLeastOrZero(1), 0 passes here, 0.5 fails below and 1
    // passes.
    if (ZeroAllowed && value == 0.0) return true;
    // Above(0) refuses 0 itself, AtLeast(0) takes it. Max is always inclusive.
    if (MinOpen ? !(value > Min) : !(value >= Min)) return false;
    return value <= Max;
}

RemoteConfigRule RemoteConfigRule::AtLeast(double min) {
    RemoteConfigRule rule;
    rule.Text = "at least " + Number(min);
    rule.Min = min;
    return rule;
}

RemoteConfigRule RemoteConfigRule::Above(double min) {
    RemoteConfigRule rule;
    rule.Text = "above " + Number(min);
    rule.Min = min;
    rule.MinOpen = true;
    return rule;
}

RemoteConfigRule RemoteConfigRule::Between(double min, double max) {
    RemoteConfigRule rule;
    rule.Text = Number(min) + " to " + Number(max);
    rule.Min = min;
    rule.Max = max;
    return rule;
}

RemoteConfigRule RemoteConfigRule::AtLeastOrZero(double min) {
    RemoteConfigRule rule;
    rule.Text = "at least " + Number(min) + ", or 0 for none";
    rule.Min = min;
    rule.ZeroAllowed = true;
    return rule;
}
