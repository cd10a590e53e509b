// The game's remote-configuration keys against their table (data/remote_config_keys.json): the
// start-up list publishes every key of each owner that has landed, each once and with its type,
// and nothing the table does not know.
#include <gtest/gtest.h>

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
#include "race/BonusCoins.h"
#include "race/DriftConfig.h"
#include "race/EarnedCoinsCoeficients.h"
#include "race/Revive.h"
#include "services/RemoteConfigList.h"

using Orrindale::Kestova::Services::RemoteConfigList;

namespace {

struct KeyRow {
    std::string pattern, type, owner;
    std::regex match;
    bool perCar = false;
    bool numbered = false;  // {index} or {number}: as many as the owner's list holds
};

struct KeyTable {
    std::vector<KeyRow> rows;
    std::set<std::string> landed;
};

const KeyTable& Table() {
    static const KeyTable table = [] {
        std::ifstream in(std::string(KESTOVA_TEST_DATA_DIR) + "/remote_config_keys.json");
        const nlohmann::json json = nlohmann::json::parse(in);
        KeyTable t;
        for (const auto& owner : json["landed"]) t.landed.insert(owner.get<std::string>());
        for (const auto& row : json["keys"]) {
            KeyRow r{row["pattern"], row["type"], row["owner"], std::regex(""), false};
            r.perCar = r.pattern.find("{car}") != std::string::npos;
            r.numbered = !r.perCar && r.pattern.find('{') != std::string::npos;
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
::testing::AssertionResult PublishesTheKeyTable(const RemoteConfigDefaults& defaults,
                                                const std::set<int>& carIds) {
    if (!defaults.Duplicates().empty())
        return ::testing::AssertionFailure()
               << "published twice: \"" << defaults.Duplicates().front() << "\"";
    std::map<const KeyRow*, std::set<std::string>> seen;
    for (const auto& [key, text] : defaults.Get()) {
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
        const std::size_t expected = r.perCar ? carIds.size() : 1;
        if (r.numbered ? seen[&r].empty() : seen[&r].size() != expected)
            return ::testing::AssertionFailure()
                   << "\"" << r.pattern << "\" (" << r.owner << ") is published " << seen[&r].size()
                   << " times, not " << expected;
        if (r.perCar)
            for (int id : carIds) {
                const std::string key =
                    std::regex_replace(r.pattern, std::regex(R"(\{car\})"), std::to_string(id));
                if (!seen[&r].count(key))
                    return ::testing::AssertionFailure() << "\"" << key << "\" is missing";
            }
    }
    return ::testing::AssertionSuccess();
}

class RemoteConfigKeysTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetRoot(KESTOVA_ASSETS_DIR); }
    std::set<int> CarIds() const {
        std::set<int> ids;
        for (const CarPreset* car : Orrindale::Kestova::Data::CarPreset::LoadAll()) ids.insert(car->Id());
        return ids;
    }
    engine::Engine engine;
};

TEST_F(RemoteConfigKeysTest, TheStartUpListPublishesEveryLandedKeyOnceWithItsType) {
    engine::LogCapture log;
    auto* list = engine::Resources::Load<RemoteConfigList>(RemoteConfigList::kAssetPath);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty()) << log.Messages(engine::LogType::Error).front();
    RemoteConfigDefaults defaults;
    for (const auto& config : list->Configs) {
        ASSERT_NE(config.get(), nullptr) << config.path();
        config->AddRemoteDefaults(defaults);
    }
    EXPECT_EQ(CarIds().size(), 6u);
    EXPECT_TRUE(PublishesTheKeyTable(defaults, CarIds()));
    EXPECT_EQ(defaults.Get().at("camera_allow_change"), "True");
}

TEST_F(RemoteConfigKeysTest, TheCheckRefusesDuplicatesWrongTypesUnknownAndMissingKeys) {
    auto* list = engine::Resources::Load<RemoteConfigList>(RemoteConfigList::kAssetPath);
    ASSERT_NE(list, nullptr);
    auto publishAll = [&](RemoteConfigDefaults& d) {
        for (const auto& config : list->Configs) config->AddRemoteDefaults(d);
    };
    struct Case {
        const char* name;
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
        RemoteConfigDefaults d;
        publishAll(d);
        c.spoil(d);
        EXPECT_FALSE(PublishesTheKeyTable(d, CarIds()));
    }
    // A landed owner's key left out: the drift settings missing from the list.
    RemoteConfigDefaults d;
    for (const auto& config : list->Configs)
        if (config.path() != "Configs/DriftConfig") config->AddRemoteDefaults(d);
    EXPECT_FALSE(PublishesTheKeyTable(d, CarIds()));
    // A car left out.
    std::set<int> more = CarIds();
    more.insert(99);
    RemoteConfigDefaults all;
    publishAll(all);
    EXPECT_FALSE(PublishesTheKeyTable(all, more));
}

}  // namespace
