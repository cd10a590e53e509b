#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/AssetReference.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

using namespace engine;

// A named namespace: asset files spell the class by its full name.
namespace resources_test {

class Thing : public ScriptableObject {
    ENGINE_ASSET(Thing)
public:
    int count = 1;
    std::string label = "default";
    int loads = 0;
    void FromJson(const nlohmann::json& j) override {
        ReadField(j, "count", count);
        ReadField(j, "label", label);
    }
    void OnLoad() override { ++loads; }
};

class SpecialThing : public Thing {
    ENGINE_ASSET(SpecialThing)
public:
    int extra = 0;
    void FromJson(const nlohmann::json& j) override {
        Thing::FromJson(j);
        ReadField(j, "extra", extra);
    }
};

class Other : public ScriptableObject {
    ENGINE_ASSET(Other)
};

class AbstractThing : public ScriptableObject {
    ENGINE_ASSET(AbstractThing)
public:
    virtual int Value() const = 0;
};

class Link : public ScriptableObject {
    ENGINE_ASSET(Link)
public:
    int value = 0;
    AssetReference<Link> next;
    void FromJson(const nlohmann::json& j) override {
        ReadField(j, "value", value);
        ReadField(j, "next", next);
    }
};

class LinkList : public ScriptableObject {
    ENGINE_ASSET(LinkList)
public:
    std::vector<AssetReference<Link>> items;
    void FromJson(const nlohmann::json& j) override { ReadField(j, "items", items); }
};

}  // namespace resources_test

using namespace resources_test;

namespace {

struct ResourcesTest : ::testing::Test {
    LogCapture log;
    void SetUp() override { Resources::SetRoot(std::string(KESTOVA_TEST_DATA_DIR) + "/resources"); }
    void TearDown() override { Resources::UnloadAll(); }

    bool Logged(const std::string& prefix) const {
        for (const std::string& m : log.Messages(LogType::Error))
            if (m.starts_with(prefix)) return true;
        return false;
    }
};

}  // namespace

TEST_F(ResourcesTest, ALoadedPathIsOneObjectReadOnce) {
    Thing* a = Resources::Load<Thing>("things/Alpha");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->count, 3);
    EXPECT_EQ(a->label, "alpha");
    EXPECT_EQ(a->name(), "Alpha");
    EXPECT_EQ(a->assetPath(), "things/Alpha");
    // Every spelling of the path reaches the cached copy; a change to it is seen by all.
    a->count = 42;
    for (const char* spelling : {"things/Alpha", "things/Alpha.json", "/things/Alpha", "things\\Alpha"})
        EXPECT_EQ(Resources::Load<Thing>(spelling), a) << spelling;
    EXPECT_EQ(a->count, 42);
    EXPECT_EQ(a->loads, 1);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ResourcesTest, FieldsTheFileLeavesOutKeepTheirDefaults) {
    Thing* b = Resources::Load<Thing>("things/Beta");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->count, 2);
    EXPECT_EQ(b->label, "default");
    // A partial document (as a remote override sends) changes only what it names.
    b->FromJson(nlohmann::json{{"label", "remote"}});
    EXPECT_EQ(b->count, 2);
    EXPECT_EQ(b->label, "remote");
}

TEST(TypeName, IsFullyQualifiedWhateverNamespaceTheTypeIsIn) {
    // The engine's own types too: GCC leaves out the namespaces the naming function sits in.
    EXPECT_EQ(TypeName<AnimatorController>(), "engine::AnimatorController");
    EXPECT_EQ(TypeName<AnimationClip>(), "engine::AnimationClip");
    EXPECT_EQ(TypeName<resources_test::Thing>(), "resources_test::Thing");
    EXPECT_EQ(TypeName<int>(), "int");
}

TEST_F(ResourcesTest, AFileWithoutTypeIsReadAsTheRequestedClass) {
    Thing* t = Resources::Load<Thing>("plain/NoType");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->count, 7);
}

TEST_F(ResourcesTest, FailuresAreLoggedAndGiveNull) {
    struct Case {
        const char* path;
        const char* error;  // the start of the logged message
    };
    const Case cases[] = {
        {"nowhere/Nothing", "Resource \"nowhere/Nothing\" was not found."},
        {"things/Broken", "Resource \"things/Broken\" is not valid JSON: "},
        {"plain/Array", "Resource \"plain/Array\" is not a JSON object."},
        {"things/WrongField", "Resource \"things/WrongField\" could not be read: "},
        {"plain/Unknown", "Resource \"plain/Unknown\" names an unknown type \"resources_test::Nobody\"."},
        {"plain/Abstract",
         "Resource \"plain/Abstract\" names the abstract type \"resources_test::AbstractThing\"."},
        {"things/Other",
         "Resource \"things/Other\" is a resources_test::Other, not a resources_test::Thing."},
        {"../resources/things/Alpha", "Resource path \"../resources/things/Alpha\" is not valid."},
        {"things//Alpha", "Resource path \"things//Alpha\" is not valid."},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(Resources::Load<Thing>(c.path), nullptr) << c.path;
        EXPECT_TRUE(Logged(c.error)) << c.path << " logged: "
                                     << (log.Entries().empty() ? "" : log.Entries()[0].message);
    }
    // A failed read leaves nothing behind, and asking again (as a lookup every frame does) gives
    // null without another line: one line per fault per run.
    for (const Case& c : cases) {
        // A bad path or the wrong class is a fault of the asking, not of a file: said each time.
        const std::string_view path = c.path;
        if (path == "things/Other" || path.find("/..") != path.npos || path.starts_with("..") ||
            path.find("//") != path.npos)
            continue;
        log.Clear();
        EXPECT_FALSE(Resources::IsLoaded(c.path)) << c.path;
        EXPECT_EQ(Resources::Load<Thing>(c.path), nullptr) << c.path;
        EXPECT_EQ(Resources::Load<Thing>(c.path), nullptr) << c.path;
        EXPECT_TRUE(log.Entries().empty()) << c.path;
    }
    // A new root, or an asset added in its place, is looked at afresh.
    Resources::SetRoot(Resources::root());
    log.Clear();
    EXPECT_EQ(Resources::Load<Thing>("things/WrongField"), nullptr);
    EXPECT_TRUE(Logged("Resource \"things/WrongField\" could not be read: "));
    EXPECT_NE(Resources::Add("things/WrongField", std::make_unique<Thing>()), nullptr);
    EXPECT_NE(Resources::Load<Thing>("things/WrongField"), nullptr);
}

// Whole numbers are read by the checked reader: anything but a whole number in range keeps the
// default, with one line naming the asset and the field, and the asset still loads.
TEST_F(ResourcesTest, IntegerFieldsRefuseWhatIsNoWholeNumberAndKeepTheDefault) {
    struct Case {
        const char* json;
        int expected;
        const char* error;  // empty: nothing logged
    };
    const Case cases[] = {
        {R"({"count": 42})", 42, ""},
        {R"({"count": 42.0})", 42, ""},
        {R"({"count": -2147483648})", INT_MIN, ""},
        {R"({"count": 1e30})", 1,
         "Resource \"inline\": count: 1e+30 is not a whole number from -2147483648 to 2147483647; keeping 1"},
        {R"({"count": 2147483648})", 1, "Resource \"inline\": count: 2147483648 is not a whole number"},
        {R"({"count": 4294967301})", 1, "Resource \"inline\": count: 4294967301 is not a whole number"},
        {R"({"count": -9223372036854775808})", 1, "count: -9223372036854775808 is not a whole number"},
        {R"({"count": 18446744073709551615})", 1, "count: 18446744073709551615 is not a whole number"},
        {R"({"count": 2.5})", 1, "count: 2.5 is not a whole number"},
        {R"({"count": "many"})", 1, "count: \"many\" is not a whole number"},
        {R"({"count": true})", 1, "count: true is not a whole number"},
        {R"({"count": [3]})", 1, "count: [3] is not a whole number"},
    };
    for (const Case& c : cases) {
        log.Clear();
        Thing thing;
        {
            const JsonSource reading("Resource \"inline\"");
            thing.FromJson(nlohmann::json::parse(c.json));
        }
        EXPECT_EQ(thing.count, c.expected) << c.json;
        if (*c.error == '\0') {
            EXPECT_TRUE(log.Entries().empty()) << c.json;
        } else {
            ASSERT_EQ(log.Entries().size(), 1u) << c.json;
            EXPECT_NE(log.Entries()[0].message.find(c.error), std::string::npos) << log.Entries()[0].message;
        }
    }
}

TEST(JsonInteger, TakesWholeNumbersInTheTypesRangeOnly) {
    struct Case {
        const char* json;
        std::optional<std::int64_t> asInt64;
        std::optional<std::uint8_t> asByte;
    };
    const Case cases[] = {
        {"0", 0, 0},
        {"255", 255, 255},
        {"256", 256, std::nullopt},
        {"-1", -1, std::nullopt},
        {"9223372036854775807", INT64_MAX, std::nullopt},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"1e300", std::nullopt, std::nullopt},
        {"-1e300", std::nullopt, std::nullopt},
        {"1e18", 1000000000000000000, std::nullopt},
        {"0.5", std::nullopt, std::nullopt},
        {"-0.0", 0, 0},
        {"null", std::nullopt, std::nullopt},
        {"\"7\"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const nlohmann::json value = nlohmann::json::parse(c.json);
        EXPECT_EQ(JsonInteger<std::int64_t>(value), c.asInt64) << c.json;
        EXPECT_EQ(JsonInteger<std::uint8_t>(value), c.asByte) << c.json;
    }
    EXPECT_EQ(JsonInteger<int>(nlohmann::json(21), 0, 20), std::nullopt);
    EXPECT_EQ(JsonInteger<int>(nlohmann::json(20), 0, 20), 20);
}

TEST_F(ResourcesTest, LoadAllTakesTheClassAndItsDerivedOnesInPathOrder) {
    auto* added = Resources::Add("things/Added", std::make_unique<Thing>());
    ASSERT_NE(added, nullptr);
    std::vector<Thing*> all = Resources::LoadAll<Thing>("things");
    std::vector<std::string> paths;
    paths.reserve(all.size());
    for (Thing* t : all) paths.push_back(t->assetPath());
    EXPECT_EQ(paths,
              (std::vector<std::string>{"things/Added", "things/Alpha", "things/Beta", "things/beta/Gamma"}));
    auto* gamma = dynamic_cast<SpecialThing*>(all.back());
    ASSERT_NE(gamma, nullptr);
    EXPECT_EQ(gamma->extra, 2);
    // Files of other classes are not loaded by the search; broken ones are reported and skipped.
    EXPECT_FALSE(Resources::IsLoaded("things/Other"));
    EXPECT_TRUE(Logged("Resource \"things/Broken\" is not valid JSON: "));
    EXPECT_TRUE(Logged("Resource \"things/WrongField\" could not be read: "));
    // The same objects as loading one by one.
    EXPECT_EQ(Resources::Load<Thing>("things/Alpha"), all[1]);
    EXPECT_TRUE(Resources::LoadAll<Thing>("no/such/folder").empty());
}

TEST_F(ResourcesTest, ReferencesLoadTheirTargetsAndCyclesMeetTheSameObjects) {
    Link* head = Resources::Load<Link>("links/Head");
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(Resources::IsLoaded("links/Tail"));
    Link* tail = head->next.get();
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->value, 2);
    EXPECT_EQ(tail->next.get(), head);
    EXPECT_EQ(Resources::Load<Link>("links/Tail"), tail);

    // A dangling reference is reported; the asset itself still loads.
    Link* dangling = Resources::Load<Link>("links/Dangling");
    ASSERT_NE(dangling, nullptr);
    EXPECT_EQ(dangling->next.get(), nullptr);
    EXPECT_EQ(dangling->next.path(), "links/Missing");
    EXPECT_TRUE(Logged("Resource \"links/Missing\" was not found."));

    // In a list, the missing entry is left out.
    LinkList* list = Resources::Load<LinkList>("links/List");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items.size(), 2u);
    EXPECT_EQ(list->items[0].get(), head);
    EXPECT_EQ(list->items[1].get(), tail);
}

// A folder whose assets refer to each other: whichever file comes first loads the other through its
// reference, and the search then takes that object instead of reading its file a second time.
TEST_F(ResourcesTest, LoadAllMeetsTheAssetsItsEarlierFilesReferredTo) {
    const std::vector<Link*> all = Resources::LoadAll<Link>("links");
    ASSERT_EQ(all.size(), 3u);  // Dangling, Head, Tail
    Link* head = Resources::Load<Link>("links/Head");
    Link* tail = Resources::Load<Link>("links/Tail");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(all[1], head);
    EXPECT_EQ(all[2], tail);
    EXPECT_EQ(head->next.get(), tail);
    EXPECT_EQ(tail->next.get(), head);
    EXPECT_EQ(head->value, 1);
    EXPECT_EQ(tail->value, 2);
}

TEST_F(ResourcesTest, AddedAssetsBehaveAsLoadedOnes) {
    auto made = std::make_unique<Thing>();
    made->count = 11;
    Thing* t = Resources::Add("made/Here", std::move(made));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->loads, 1);
    EXPECT_EQ(t->name(), "Here");
    EXPECT_EQ(Resources::Load<Thing>("made/Here"), t);
    EXPECT_EQ(Resources::Add("made/Here", std::make_unique<Thing>()), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Resource \"made/Here\" is already loaded."));
    EXPECT_EQ(Resources::Load<Thing>("made/Here"), t);
}

TEST_F(ResourcesTest, UnloadAllForgetsEverythingAndRefsReadNull) {
    Ref<Thing> ref(Resources::Load<Thing>("things/Alpha"));
    ASSERT_TRUE(ref);
    ref->count = 99;
    Resources::UnloadAll();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(Resources::IsLoaded("things/Alpha"));
    Thing* fresh = Resources::Load<Thing>("things/Alpha");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->count, 3);
}

// Numbers read into floats must fit one: converting 1e300 would be undefined, so it is refused
// like a value of the wrong kind, and the field keeps what it held.
TEST(ReadFieldFloats, NumbersBeyondAFloatAreRefused) {
    struct Case {
        const char* json;
        bool refused;
    };
    const Case cases[] = {
        {R"({"f": 1.5, "v": [1, 2.5]})", false}, {R"({"f": 3.4e38, "v": [-3.4e38]})", false},
        {R"({"f": 1e300, "v": [1]})", true},     {R"({"f": -1e39, "v": [1]})", true},
        {R"({"f": 1, "v": [1, 1e300]})", true},  {R"({"f": 1, "v": 5})", true},
        {R"({"f": "1", "v": [1]})", true},
    };
    for (const Case& c : cases) {
        const nlohmann::json json = nlohmann::json::parse(c.json);
        float f = 7.0f;
        std::vector<float> v{7.0f};
        bool threw = false;
        try {
            ReadField(json, "f", f);
            ReadField(json, "v", v);
        } catch (const std::exception&) {
            threw = true;
        }
        EXPECT_EQ(threw, c.refused) << c.json;
        if (!c.refused) {
            EXPECT_EQ(f, static_cast<float>(json["f"].get<double>())) << c.json;
            EXPECT_EQ(v.size(), json["v"].size()) << c.json;
        }
    }
}

// A value nested a million deep is described in the line, not written out (which would recurse
// once per level and overflow the stack).
TEST(ReadIntegerMessages, DeeplyNestedValuesAreDescribedNotWrittenOut) {
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    const nlohmann::json json = {{"count", nlohmann::json::parse(deep)}};
    LogCapture log;
    int count = 4;
    EXPECT_FALSE(ReadInteger(json, "count", count));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(log.Messages(LogType::Error),
              std::vector<std::string>{"count: a list of 1 entries is not a whole number from -2147483648 to "
                                       "2147483647; keeping 4"});
    const struct {
        const char* json;
        const char* excerpt;
    } cases[] = {
        {"[1, 2]", "[1,2]"},
        {"[[1]]", "a list of 1 entries"},
        {R"({"a": {"b": 1}})", "an object of 1 keys"},
        {"[1, 2, 3, 4, 5, 6, 7, 8, 9]", "a list of 9 entries"},
        {"\"0123456789012345678901234567890123456789xyz\"", "\"012345678901234567890123456789012345678..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detail::JsonExcerpt(nlohmann::json::parse(c.json)), c.excerpt) << c.json;
}
