/*
 * Checks that a singleton kept as an asset is found by its type among the resources, stays the
 * same object while loaded, and yields null with a logged error when there is none. The fixture
 * sets the resource root before each test and unloads everything afterwards, so no cached instance
 * reaches the next test.
 */
#include <gtest/gtest.h>

#include "core/ScriptableSingleton.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

using namespace engine;

namespace scriptable_singleton_test {

class Table : public Orrindale::ScriptableSingleton<Table> {
    ENGINE_ASSET(Table)
public:
    int id = 0;
    void FromJson(const nlohmann::json& j) override { ReadField(j, "id", id); }
};

// Has no asset in the test data, which forces the failing lookup.
class Lonely : public Orrindale::ScriptableSingleton<Lonely> {
    ENGINE_ASSET(Lonely)
};

}  // namespace scriptable_singleton_test

using namespace scriptable_singleton_test;

namespace {
struct ScriptableSingletonTest : ::testing::Test {
    void SetUp() override { Resources::SetRoot(std::string(KESTOVA_TEST_DATA_DIR) + "/resources"); }
    void TearDown() override { Resources::UnloadAll(); }
};
}  // namespace

TEST_F(ScriptableSingletonTest, TheFirstAssetOfTheFolderInPathOrderIsTheInstance) {
    Table* t = Table::Instance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->id, 1);
    EXPECT_EQ(t->assetPath(), "Singletons/Main");
    EXPECT_EQ(Table::Instance(), t);
    // Unloaded (tests only), it is loaded afresh on the next use.
    Resources::UnloadAll();
    // The new pointer is not compared with t, which no longer names a live asset and whose address
    // may be used again.
    Table* again = Table::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->id, 1);
}

TEST_F(ScriptableSingletonTest, NoAssetOfTheTypeIsAnError) {
    // Must exist before the lookup, since it has to catch the error logged there.
    LogCapture log;
    EXPECT_EQ(Lonely::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "Could not load any resource of type scriptable_singleton_test::Lonely as a singleton."));
}
