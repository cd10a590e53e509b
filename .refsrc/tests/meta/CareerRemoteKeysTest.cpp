// The career's remote keys read back into the assets: a track's trophies and multiplier, and a
// category's free coins, whose count may grow the list but never shrink it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/RemoteConfigDefaults.h"
#include "core/RemoteConfigReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "meta/unlocks/TrackCategory.h"
#include "meta/unlocks/TracksConfig.h"
#include "road/TrackData.h"

using namespace Orrindale::Kestova;

namespace {

// A server's values by key; a key it does not send keeps the field as it is (its default).
class FakeServer : public RemoteConfigReader {
public:
    // The transparent std::less<> lets find take a string_view without building a std::string
    // first.
    std::map<std::string, std::string, std::less<>> values;

    // Shared by the four integer overrides. The text must start with a number, since std::stoll
    // throws otherwise, and the cast to T does no range check, so a value too big for the field is
    // cut down to its width.
    template <class T>
    void Whole(std::string_view key, T& field) {
        if (const auto it = values.find(key); it != values.end())
            field = static_cast<T>(std::stoll(it->second));
    }
    // Stores whatever number was sent, negative ones included, so refusing a bad value is left to
    // the code under test.
    void ApplyFloat(std::string_view key, float& field) override {
        if (const auto it = values.find(key); it != values.end()) field = std::stof(it->second);
    }
    void ApplyUShort(std::string_view key, std::uint16_t& field) override { Whole(key, field); }
    void ApplyUInt(std::string_view key, std::uint32_t& field) override { Whole(key, field); }
    void ApplyInt(std::string_view key, std::int32_t& field) override { Whole(key, field); }
    void ApplyByte(std::string_view key, std::uint8_t& field) override { Whole(key, field); }
    void ApplyBool(std::string_view key, bool& field) override {
        // A key that is present always sets the field: the exact text "True" gives true, and other
        // text, "true" included, gives false.
        if (const auto it = values.find(key); it != values.end()) field = it->second == "True";
    }
    void ApplyString(std::string_view key, std::string& field) override {
        if (const auto it = values.find(key); it != values.end()) field = it->second;
    }
    // Colours are left untouched even if a value is sent for the key.
    void ApplyColor(std::string_view, engine::Color32&) override {}
    std::string ValueText(std::string_view key) const override {
        const auto it = values.find(key);
        // A missing key and a key sent with empty text look the same to the caller.
        return it == values.end() ? std::string() : it->second;
    }
};

TEST(CareerRemoteKeys, ACategorysFreeCoinCountGrowsTheListButNeverShrinksIt) {
    engine::Engine engine;
    engine::LogCapture log;
    struct Case {
        const char* name;
        std::map<std::string, std::string, std::less<>> values;
        std::vector<std::uint16_t> expected;
        bool free;
    };
    // Entry keys count from 1, so free_coins_2 changes the second amount, 200 to 250. A count over
    // the cap or below zero is dropped whole rather than clamped: the three authored amounts stay
    // as they are.
    const Case cases[] = {
        {"nothing sent", {}, {100, 200, 300}, false},
        {"an entry changed", {{"track_category_7_free_coins_2", "250"}}, {100, 250, 300}, false},
        // A longer list starts from zeros: the old amounts are not kept, entries not sent stay 0.
        {"a longer list",
         {{"track_category_7_free_coins_count", "5"},
          {"track_category_7_free_coins_1", "10"},
          {"track_category_7_free_coins_4", "40"}},
         {10, 0, 0, 40, 0},
         false},
        {"a shorter count", {{"track_category_7_free_coins_count", "1"}}, {100, 200, 300}, false},
        {"a count above the cap", {{"track_category_7_free_coins_count", "65"}}, {100, 200, 300}, false},
        {"a negative count", {{"track_category_7_free_coins_count", "-4"}}, {100, 200, 300}, false},
        {"made free", {{"track_category_7_is_free", "True"}}, {100, 200, 300}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh category and server for each case, so a list grown by one case cannot leak into
        // the next. The Id becomes the 7 in the keys.
        TrackCategory category;
        category.Id = 7;
        category.FreeCoins = {100, 200, 300};
        FakeServer server;
        server.values = c.values;
        category.ApplyRemoteConfig(server);
        EXPECT_EQ(category.FreeCoins, c.expected);
        EXPECT_EQ(category.IsFree, c.free);
    }
    // The defaults are the authored values, one entry key per amount.
    TrackCategory category;
    category.Id = 7;
    category.FreeCoins = {100, 200};
    RemoteConfigDefaults defaults;
    category.AddRemoteDefaults(defaults);
    // The count and the two amounts take three of the four keys. Defaults are held as text, so the
    // numbers are compared as strings.
    EXPECT_EQ(defaults.Get().size(), 4u);
    EXPECT_EQ(defaults.Get().at("track_category_7_free_coins_count"), "2");
    EXPECT_EQ(defaults.Get().at("track_category_7_free_coins_2"), "200");
}

TEST(CareerRemoteKeys, ATracksKeysSetItsTrophiesMultiplierAndCustomRace) {
    engine::Engine engine;
    engine::LogCapture log;
    // Declared before the config, which is given its address, so the track outlives the config
    // that points at it.
    TrackData track;
    track.Id = 12;
    track.Multiplier = 1.5f;
    track.GoldTrophyScore = 90000;
    TracksConfig config;
    config.Tracks.emplace_back(&track);
    FakeServer server;
    server.values = {{"track_12_gold_score", "120000"},
                     {"track_12_bronze_reward", "777"},
                     {"track_12_is_free", "True"},
                     {"track_12_custom_race_cost", "450"},
                     {"track_12_multiplier", "-2"}};  // below 0: refused, the authored value stays
    // The values are written through the config's pointer into the local track, which is why the
    // checks below read track directly.
    config.ApplyRemoteConfig(server);
    EXPECT_EQ(track.GoldTrophyScore, 120000u);
    EXPECT_EQ(track.BronzeTrophyReward, 777u);
    EXPECT_TRUE(track.IsFree);
    EXPECT_EQ(track.CustomRaceCost, 450u);
    EXPECT_FLOAT_EQ(track.Multiplier, 1.5f);
    RemoteConfigDefaults defaults;
    config.AddRemoteDefaults(defaults);
    EXPECT_EQ(defaults.Get().size(), 12u);  // six settings and three trophies' score and reward
    // Defaults are taken from the fields as they stand: after the server's values were applied
    // this is 120000, not the authored 90000. To publish authored values, collect the defaults
    // before applying remote ones.
    EXPECT_EQ(defaults.Get().at("track_12_gold_score"), "120000");
}

}  // namespace
