/*
 * Loads JSON assets from the test data folder through Resources and checks caching, the choice of
 * class, error messages, references between assets and unloading. The small asset classes fill
 * their fields in FromJson, and Thing counts its OnLoad calls to reveal a repeated load. Resources
 * keeps its state outside the fixture, so each test sets the root first and unloads everything at
 * the end; otherwise an asset changed by one test could reach the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
    // ReadField leaves a member as it is when its key is absent, so the initial values above serve
    // as defaults.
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
        // The base part has to be read as well, or count and label would keep their defaults in a
        // derived asset.
        Thing::FromJson(j);
        ReadField(j, "extra", extra);
    }
};

class Other : public ScriptableObject {
    ENGINE_ASSET(Other)
};

// The pure virtual function makes it impossible to create, which gives the loader a known type
// that it must still refuse.
class AbstractThing : public ScriptableObject {
    ENGINE_ASSET(AbstractThing)
public:
    virtual int Value() const = 0;
};

class Link : public ScriptableObject {
    ENGINE_ASSET(Link)
public:
    int value = 0;
    // Refers to its own class, which makes chains and cycles of assets possible.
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
    // Pointers returned by Load and Add must not be used after this.
    void TearDown() override { Resources::UnloadAll(); }

    // Compares just the start of a message, since some of them end in details of the parse or read
    // error that the tests do not fix.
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
    // The file extension, a leading slash and backslashes make no difference to which asset is
    // meant. Had one spelling caused a fresh read, count would be back at the file's 3.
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

TEST_F(ResourcesTest, AFileWithoutTypeIsReadAsTheRequestedClass) {
    // With no type in the file, the class asked for in the call decides what is created.
    Thing* t = Resources::Load<Thing>("plain/NoType");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->count, 7);
}

TEST_F(ResourcesTest, FailuresAreLoggedAndGiveNull) {
    struct Case {
        const char* path;
        const char* error;  // the start of the logged message
    };
    // The file can be missing or malformed, its type can be unknown, abstract or not the one asked
    // for, and the path itself can be refused. The path with ".." is refused even though it would
    // lead back to an existing asset.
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
        // Emptied for each case, so a match can only come from the path being tried.
        log.Clear();
        EXPECT_EQ(Resources::Load<Thing>(c.path), nullptr) << c.path;
        EXPECT_TRUE(Logged(c.error)) << c.path << " logged: "
                                     << (log.Entries().empty() ? "" : log.Entries()[0].message);
    }
    // A failed read leaves nothing behind: asking again reports again.
    log.Clear();
    EXPECT_FALSE(Resources::IsLoaded("things/WrongField"));
    EXPECT_EQ(Resources::Load<Thing>("things/WrongField"), nullptr);
    EXPECT_TRUE(Logged("Resource \"things/WrongField\" could not be read: "));
}

TEST_F(ResourcesTest, LoadAllTakesTheClassAndItsDerivedOnesInPathOrder) {
    // Has no file behind it, so the search must combine assets already in memory with those found
    // on disk.
    auto* added = Resources::Add("things/Added", std::make_unique<Thing>());
    ASSERT_NE(added, nullptr);
    std::vector<Thing*> all = Resources::LoadAll<Thing>("things");
    std::vector<std::string> paths;
    for (Thing* t : all) paths.push_back(t->assetPath());
    // Subfolders are included. Upper case sorts before lower case, so "things/Beta" comes ahead of
    // "things/beta/Gamma".
    EXPECT_EQ(paths,
              (std::vector<std::string>{"things/Added", "things/Alpha", "things/Beta", "things/beta/Gamma"}));
    // The file names the derived class, so the object is a SpecialThing although Thing was asked
    // for.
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
    // Head and Tail refer to each other. Head must already be known when Tail's reference is
    // resolved, or the two would load each other without end.
    EXPECT_EQ(tail->next.get(), head);
    EXPECT_EQ(Resources::Load<Link>("links/Tail"), tail);

    // A dangling reference is reported; the asset itself still loads.
    Link* dangling = Resources::Load<Link>("links/Dangling");
    ASSERT_NE(dangling, nullptr);
    EXPECT_EQ(dangling->next.get(), nullptr);
    // The path is kept when the target is missing, so it can still be seen what the reference
    // meant.
    EXPECT_EQ(dangling->next.path(), "links/Missing");
    EXPECT_TRUE(Logged("Resource \"links/Missing\" was not found."));

    // In a list, the missing entry is left out.
    LinkList* list = Resources::Load<LinkList>("links/List");
    ASSERT_NE(list, nullptr);
    // Dropping the missing entry moves later ones up, so positions in items need not match those
    // in the file.
    ASSERT_EQ(list->items.size(), 2u);
    EXPECT_EQ(list->items[0].get(), head);
    EXPECT_EQ(list->items[1].get(), tail);
}

TEST_F(ResourcesTest, AddedAssetsBehaveAsLoadedOnes) {
    auto made = std::make_unique<Thing>();
    made->count = 11;
    // Ownership passes to Resources; t is only a borrowed pointer, valid until the asset is
    // unloaded.
    Thing* t = Resources::Add("made/Here", std::move(made));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->loads, 1);
    EXPECT_EQ(t->name(), "Here");
    EXPECT_EQ(Resources::Load<Thing>("made/Here"), t);
    // A path that is taken is not overwritten: the call gives null, logs an error, and the first
    // asset stays in place.
    EXPECT_EQ(Resources::Add("made/Here", std::make_unique<Thing>()), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Resource \"made/Here\" is already loaded."));
    EXPECT_EQ(Resources::Load<Thing>("made/Here"), t);
}

TEST_F(ResourcesTest, UnloadAllForgetsEverythingAndRefsReadNull) {
    Ref<Thing> ref(Resources::Load<Thing>("things/Alpha"));
    ASSERT_TRUE(ref);
    // Differs from the file's 3, so the last check can tell a fresh read from the old object.
    ref->count = 99;
    Resources::UnloadAll();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(Resources::IsLoaded("things/Alpha"));
    Thing* fresh = Resources::Load<Thing>("things/Alpha");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->count, 3);
}
