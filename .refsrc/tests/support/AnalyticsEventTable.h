/*
 * Looks up an event's row in a JSON table and compares the entries a LocalAnalytics recorded under
 * that name with it. The walk over the entries returns at the first mismatch, with a failure that
 * says what differed. The totals for the two destinations are judged after the walk, because they
 * need the whole list. An event without a row, or one that was not sent at all, fails as well, so
 * success means at least one sending was compared.
 */
#pragma once
// The game's table of analytics events (tests/support/data/analytics_events.json) and the one check
// every test of an event calls: each time `event` was sent, it went where its row says (the game's
// layer, the engine's own service, or both), with exactly the row's parameters, and a row with a
// rewarded-video placement is followed by "RewardedVideo" naming it.
//
//   EXPECT_TRUE(testing_support::MatchesEventTable(analytics, "LevelStart"));
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "platform/LocalAnalytics.h"

namespace testing_support {

inline const nlohmann::json& AnalyticsEventTable() {
    // The static is filled on the first call and lives until the program ends, which is why
    // AnalyticsEventRow can hand out pointers into it. If the file cannot be opened or parsed,
    // parse throws and the static stays unset, so the next call tries again.
    static const nlohmann::json table = [] {
        std::ifstream in(std::string(KESTOVA_TEST_SUPPORT_DIR) + "/data/analytics_events.json");
        return nlohmann::json::parse(in);
    }();
    return table;
}

// Returns the first row whose "event" equals the name, or nullptr. The const operator[] does not
// create missing keys, so "events" and the "event" of the rows walked must exist.
inline const nlohmann::json* AnalyticsEventRow(std::string_view event) {
    for (const nlohmann::json& row : AnalyticsEventTable()["events"])
        if (row["event"] == event) return &row;
    return nullptr;
}

inline ::testing::AssertionResult MatchesEventTable(const platform::LocalAnalytics& analytics,
                                                    std::string_view event) {
    using Entry = platform::LocalAnalytics::Entry;
    const nlohmann::json* row = AnalyticsEventRow(event);
    if (row == nullptr)
        return ::testing::AssertionFailure() << "\"" << event << "\" is not in the event table";
    const std::string where = (*row)["where"];
    // "E" means the engine's service alone and "G" the game's layer alone; another value sets both
    // flags.
    const bool toGame = where != "E", toEngine = where != "G";
    std::set<std::string> expected;
    for (const auto& p : (*row)["parameters"]) expected.insert(p.get<std::string>());
    const bool more = row->value("moreParameters", false);
    const std::string placement = row->value("rewardedVideo", "");

    int game = 0, engineSent = 0;
    const std::vector<Entry>& entries = analytics.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.kind != Entry::Kind::Event || e.name != event) continue;
        (e.sink == "engine" ? engineSent : game) += 1;
        std::set<std::string> names;
        for (const auto& [name, value] : e.parameters) names.insert(name);
        // A set drops duplicates, so a name sent twice leaves fewer names than parameters, for
        // example 1 against 2.
        if (names.size() != e.parameters.size())
            return ::testing::AssertionFailure() << "\"" << event << "\" repeats a parameter";
        // With "moreParameters" the row is a minimum: A, B, C passes for a row of A, B.
        // std::includes needs sorted ranges, which std::set provides.
        const bool ok = more ? std::includes(names.begin(), names.end(), expected.begin(), expected.end())
                             : names == expected;
        if (!ok) {
            std::string got;
            for (const auto& [name, value] : e.parameters) got += " " + name;
            return ::testing::AssertionFailure()
                   << "\"" << event << "\" to " << e.sink << " has the parameters" << got
                   << ", not the table's " << (*row)["parameters"].dump();
        }
        if (!placement.empty() && e.sink == "game") {
            // The search starts after the entry itself and runs to the end of the list, so other
            // entries may lie between the two.
            const bool followed = std::any_of(
                entries.begin() + static_cast<std::ptrdiff_t>(i) + 1, entries.end(), [&](const Entry& n) {
                    return n.kind == Entry::Kind::Event && n.name == "RewardedVideo" && n.sink == "game" &&
                           n.parameters == platform::AnalyticsParameters{{"Name", placement}};
                });
            if (!followed)
                return ::testing::AssertionFailure()
                       << "\"" << event << "\" is not followed by \"RewardedVideo\" with Name " << placement;
        }
    }
    if (game + engineSent == 0) return ::testing::AssertionFailure() << "\"" << event << "\" was not sent";
    // The counts matter here just as zero or not zero, so repeated sendings pass.
    if (toGame != (game > 0) || toEngine != (engineSent > 0))
        return ::testing::AssertionFailure()
               << "\"" << event << "\" went to the game's layer " << game
               << " times and to the engine's service " << engineSent << " times; the table says " << where;
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
