// Asset files name their class by its full C++ name, so every compiler must spell it the same,
// qualified, also for the engine's own classes.
#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.h"
#include "engine/core/AssetTypes.h"
#include "engine/core/TypeName.h"

namespace engine::testing_names {
struct Inner {};
}  // namespace engine::testing_names
struct GlobalThing {};

TEST(TypeName, FullyQualifiedInsideAndOutsideTheEngine) {
    EXPECT_EQ(engine::TypeName<engine::AnimatorController>(), "engine::AnimatorController");
    EXPECT_EQ(engine::TypeName<engine::testing_names::Inner>(), "engine::testing_names::Inner");
    EXPECT_EQ(engine::TypeName<GlobalThing>(), "GlobalThing");
    // The name an asset file writes finds the class.
    EXPECT_NE(engine::AssetTypes::Find("engine::AnimatorController"), nullptr);
    EXPECT_NE(engine::AssetTypes::Find("engine::AnimationClip"), nullptr);
}
