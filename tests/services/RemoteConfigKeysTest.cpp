// The game's remote-configuration keys against their table (data/remote_config_keys.json): the
// start-up list publishes every key of each owner that has landed, each once and with its type,
// and nothing the table does not know.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "car/camera/CameraConfig.h"
#include "car/definition/DataCarPreset.h"
#include "core/RemoteConfigDefaults.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "meta/CustomRaceMultiplier.h"
#include "meta/RemindUnlockConfig.h"
#include "meta/unlocks/CarsConfig.h"
#include "meta/unlocks/TrackCategories.h"
#include "meta/unlocks/TrackCategory.h"
#include "meta/unlocks/TracksConfig.h"
#include "race/BonusCoins.h"
#include "race/DriftConfig.h"
#include "race/EarnedCoinsCoeficients.h"
#include "race/Revive.h"
#include "road/TrackData.h"
#include "services/RemoteConfigList.h"

using Orrindale::Kestova::Services::RemoteConfigList;

namespace {

// Compares the remote-configuration defaults that the game's assets publish with a JSON table of
// key patterns. The table is parsed once, and each pattern becomes a regular expression in which
// placeholders stand for digits. The check first assigns every published key to exactly one row,
// then goes through the rows whose owner has landed and looks for missing keys, using the ids of
// the cars, tracks and categories that the fixture collects. One test runs the check on the real
// start-up list; the other spoils the input in several ways to prove that the check can fail.
struct KeyRow {
    std::string pattern, type, owner;
    std::regex match;
    std::string perId;      // "car", "track" or "category": once per id of that kind
    bool numbered = false;  // {index} or {number}: as many as the owner's list holds
};

// The ids of each kind the per-id rows are published for.
using IdSets = std::map<std::string, std::set<long long>>;

// An owner in landed must have its keys published. Rows of other owners still serve to recognise a
// key and its type, but their absence is no failure.
struct KeyTable {
    std::vector<KeyRow> rows;
    std::set<std::string> landed;
};

const KeyTable& Table() {
    // Built on first use and never changed afterwards, so the addresses of its rows stay valid and
    // can serve as map keys in the check.
    static const KeyTable table = [] {
        std::ifstream in(std::string(KESTOVA_TEST_DATA_DIR) + "/remote_config_keys.json");
        const nlohmann::json json = nlohmann::json::parse(in);
        KeyTable t;
        for (const auto& owner : json["landed"]) t.landed.insert(owner.get<std::string>());
        for (const auto& row : json["keys"]) {
            KeyRow r{row["pattern"], row["type"], row["owner"], std::regex(""), {}, false};
            // The braces are part of the search, so a pattern beginning with
            // track_category_{category} is taken as per category and not per track.
            for (const char* kind : {"car", "track", "category"})
                if (r.pattern.find(std::string("{") + kind + "}") != std::string::npos) r.perId = kind;
            // A row without a per-id kind counts as numbered as soon as it holds any placeholder,
            // whatever its name.
            r.numbered = r.pattern.find("{number}") != std::string::npos ||
                         r.pattern.find("{index}") != std::string::npos ||
                         (r.perId.empty() && r.pattern.find('{') != std::string::npos);
            // Placeholders are whole numbers; everything else stands as it is.
            const std::string re = std::regex_replace(r.pattern, std::regex(R"(\{[a-z]+\})"), "[0-9]+");
            r.match = std::regex(re);
            t.rows.push_back(std::move(r));
        }
        return t;
    }();
    return table;
}

// The whole check over what a list of assets publishes.
::testing::AssertionResult PublishesTheKeyTable(const RemoteConfigDefaults& defaults, const IdSets& ids) {
    // Must be tested on its own: the keys are gathered in sets below, where a second publication
    // of the same key would leave no trace.
    if (!defaults.Duplicates().empty())
        return ::testing::AssertionFailure()
               << "published twice: \"" << defaults.Duplicates().front() << "\"";
    std::map<const KeyRow*, std::set<std::string>> seen;
    for (const auto& [key, text] : defaults.Get()) {
        // Searches on after the first hit, since two rows matching one key would make its type and
        // count ambiguous.
        const KeyRow* row = nullptr;
        for (const KeyRow& r : Table().rows)
            if (std::regex_match(key, r.match)) {
                if (row != nullptr)
                    return ::testing::AssertionFailure() << "\"" << key << "\" matches two rows of the table";
                row = &r;
            }
        if (row == nullptr)
            return ::testing::AssertionFailure() << "\"" << key << "\" is not in the key table";
        if (defaults.TypeOf(key) != row->type)
            return ::testing::AssertionFailure() << "\"" << key << "\" is published as "
                                                 << defaults.TypeOf(key) << ", the table says " << row->type;
        seen[row].insert(key);
    }
    for (const KeyRow& r : Table().rows) {
        if (!Table().landed.count(r.owner)) continue;
        // Gives rows without a per-id kind an empty set to refer to, so the loop over owners does
        // nothing for them.
        const std::set<long long> none;
        const std::set<long long>& owners = r.perId.empty() ? none : ids.at(r.perId);
        const std::size_t expected = r.perId.empty() ? 1 : owners.size();
        // A plain row needs an exact count, one key or one per id: with 12 tracks, 12 keys. A
        // numbered row may hold several entries for each id, so there the number is only a lower
        // limit.
        if (r.numbered ? seen[&r].size() < expected : seen[&r].size() != expected)
            return ::testing::AssertionFailure()
                   << "\"" << r.pattern << "\" (" << r.owner << ") is published " << seen[&r].size()
                   << " times, not " << expected;
        // The count alone could mislead: with three categories, three entries of a single one
        // would reach it. Each id must therefore have a key of its own. The id replaces its
        // placeholder first and digits stand for what remains, and as the whole key has to match,
        // id 1 is not satisfied by a key of id 12.
        for (long long id : owners) {
            const std::string prefix =
                std::regex_replace(r.pattern, std::regex("\\{" + r.perId + "\\}"), std::to_string(id));
            const std::regex own(std::regex_replace(prefix, std::regex(R"(\{[a-z]+\})"), "[0-9]+"));
            if (std::none_of(seen[&r].begin(), seen[&r].end(),
                             [&](const std::string& key) { return std::regex_match(key, own); }))
                return ::testing::AssertionFailure() << "\"" << prefix << "\" is missing";
        }
    }
    return ::testing::AssertionSuccess();
}

class RemoteConfigKeysTest : public ::testing::Test {
protected:
    // Ids and the tests load assets, so the root has to be set before they run.
    void SetUp() override { engine::Resources::SetRoot(KESTOVA_ASSETS_DIR); }
    // Every player car, every track of the tracks' list and every category of the career.
    IdSets Ids() const {
        // All three kinds are entered even if they stay empty, because the check looks them up
        // with at(), which throws on a missing kind.
        IdSets ids{{"car", {}}, {"track", {}}, {"category", {}}};
        for (const CarPreset* car : Orrindale::Kestova::Data::CarPreset::LoadAll())
            ids["car"].insert(car->Id());
        if (const auto* tracks = Orrindale::Kestova::TracksConfig::Load())
            for (const auto& track : tracks->Tracks)
                if (track) ids["track"].insert(track->Id);
        for (const auto* category : Orrindale::Kestova::TrackCategories::All())
            ids["category"].insert(category->Id);
        return ids;
    }
    engine::Engine engine;
};

TEST_F(RemoteConfigKeysTest, TheStartUpListPublishesEveryLandedKeyOnceWithItsType) {
    // Opened before the load so that errors logged while the list is read are caught. The front()
    // in the message below is evaluated only when the expectation fails, that is, when there is an
    // error to show.
    engine::LogCapture log;
    auto* list = engine::Resources::Load<RemoteConfigList>(RemoteConfigList::kAssetPath);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty()) << log.Messages(engine::LogType::Error).front();
    RemoteConfigDefaults defaults;
    for (const auto& config : list->Configs) {
        ASSERT_NE(config.get(), nullptr) << config.path();
        config->AddRemoteDefaults(defaults);
    }
    const IdSets ids = Ids();
    // The sizes are pinned because an empty set of ids would let the per-id rows expect nothing
    // and pass.
    EXPECT_EQ(ids.at("car").size(), 8u);
    EXPECT_EQ(ids.at("track").size(), 12u);
    EXPECT_EQ(ids.at("category").size(), 3u);
    EXPECT_TRUE(PublishesTheKeyTable(defaults, ids));
    // The expected text is taken from the track itself, so a change of its gold score needs no
    // edit here.
    EXPECT_EQ(defaults.Get().at("track_3_gold_score"),
              std::to_string(Orrindale::Kestova::TrackData::FindById(3)->GoldTrophyScore));
    EXPECT_EQ(defaults.Get().at("track_category_1_free_coins_count"), "3");
    // The car keys come from the cars' list, every player car once.
    ASSERT_NE(Orrindale::Kestova::CarsConfig::Load(), nullptr);
    EXPECT_EQ(Orrindale::Kestova::CarsConfig::Load()->Cars().size(), ids.at("car").size());
    EXPECT_EQ(defaults.Get().at("camera_allow_change"), "True");
    EXPECT_EQ(defaults.Get().at("remind_unlock_timeout"), "300");
}

TEST_F(RemoteConfigKeysTest, TheCheckRefusesDuplicatesWrongTypesUnknownAndMissingKeys) {
    auto* list = engine::Resources::Load<RemoteConfigList>(RemoteConfigList::kAssetPath);
    ASSERT_NE(list, nullptr);
    auto publishAll = [&](RemoteConfigDefaults& d) {
        for (const auto& config : list->Configs) config->AddRemoteDefaults(d);
    };
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table capture nothing and act only on
        // the defaults handed to them.
        void (*spoil)(RemoteConfigDefaults&);
    };
    const Case cases[] = {
        {"an asset listed twice",
         [](RemoteConfigDefaults& d) {
             engine::Resources::Load<Orrindale::Kestova::Data::CameraConfig>("Configs/CameraConfig")
                 ->AddRemoteDefaults(d);
         }},
        {"a key of the wrong type", [](RemoteConfigDefaults& d) { d.AddInt("revive_price", 1); }},
        {"a key the table does not know", [](RemoteConfigDefaults& d) { d.AddFloat("camera_shake", 1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture quiet;
        // Each case starts from a fresh, complete publication, so one case's damage cannot make
        // the next one fail the check.
        RemoteConfigDefaults d;
        publishAll(d);
        c.spoil(d);
        EXPECT_FALSE(PublishesTheKeyTable(d, Ids()));
    }
    // A landed owner's key left out: the drift settings missing from the list.
    RemoteConfigDefaults d;
    for (const auto& config : list->Configs)
        if (config.path() != "Configs/DriftConfig") config->AddRemoteDefaults(d);
    EXPECT_FALSE(PublishesTheKeyTable(d, Ids()));
    // A car, a track or a category whose keys nobody publishes.
    RemoteConfigDefaults all;
    publishAll(all);
    for (const char* kind : {"car", "track", "category"}) {
        SCOPED_TRACE(kind);
        IdSets more = Ids();
        // Adds an id for which nothing is published. A plain car row, for example, then expects 9
        // keys and finds 8, and the search for that id's own key fails as well.
        more[kind].insert(999);
        EXPECT_FALSE(PublishesTheKeyTable(all, more));
    }
    // A category left out of the list takes its free-coin entries with it.
    RemoteConfigDefaults noDesert;
    for (const auto& config : list->Configs)
        if (config.path() != "TrackCategories/Desert") config->AddRemoteDefaults(noDesert);
    // Ids takes the categories from the game and not from the list, so Desert's id is still
    // required although its asset was skipped.
    EXPECT_FALSE(PublishesTheKeyTable(noDesert, Ids()));
}

}  // namespace
