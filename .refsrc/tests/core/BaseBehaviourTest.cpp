/*
 * Drives the dependency checks of BaseBehaviour through a component that uses every kind of check
 * once. The tests leave its fields unset or wire them in stages, run the checks and compare the
 * captured log. What they expect hangs on kDevChecks, so the same tests hold for a development
 * build and for a shipped one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BaseBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;
using Orrindale::BaseBehaviour;

namespace {

// Each default value fails its own check, -1 being the empty value for the id. The order of the
// checks is the order of the expected messages.
struct Wired : BaseBehaviour {
    Component* target = nullptr;
    Ref<Component> ref;
    std::shared_ptr<int> owned;
    std::vector<Component*> parts;
    std::vector<Component*>* missingList = nullptr;
    int id = -1;
    bool ok = false;
    int checks = 0;

    void CheckDependencies() override {
        ++checks;
        IsAssigned(target, "target");
        IsAssigned(ref, "ref");
        IsAssigned(owned, "owned");
        IsArrayAssigned(parts, "parts");
        IsArrayAssigned(missingList, "missingList");
        IsIntAssigned(id, -1, "id");
        Assert(ok);
    }
};

}  // namespace

TEST(BaseBehaviourTest, ChecksReportOnlyInADevelopmentBuild) {
    Engine engine;
    LogCapture log;
    Component& alive = GameObject::Create("helper").AddComponent<Wired>();
    // Creating the helper can log failures of its own, which must not be counted with those of the
    // object under test.
    log.Clear();
    // Nothing wired yet: every check fails.
    Wired& w = GameObject::Create("o").AddComponent<Wired>();
    const std::vector<std::string> atCreation = log.Messages(LogType::Error);
    log.Clear();

    // A null in the middle must be reported by its index, while the two valid entries around it
    // stay silent.
    w.parts = {&alive, nullptr, &alive};
    w.CheckDependencies();
    const std::vector<std::string> partlyWired = log.Messages(LogType::Error);
    log.Clear();

    w.target = &alive;
    w.ref = &alive;
    w.owned = std::make_shared<int>(1);
    w.parts = {&alive};
    static std::vector<Component*> someList{&alive};
    w.missingList = &someList;
    w.id = 3;
    w.ok = true;
    w.CheckDependencies();
    EXPECT_TRUE(log.Messages(LogType::Error).empty());

    if constexpr (BaseBehaviour::kDevChecks) {
        // Once at creation, then the two explicit calls.
        EXPECT_EQ(w.checks, 3);  // the creation hook ran the checks once
        EXPECT_EQ(atCreation, (std::vector<std::string>{
                                  "Object \"target\" must be assigned.",
                                  "Object \"ref\" must be assigned.",
                                  "Object \"owned\" must be assigned.",
                                  "Array \"parts\" is empty.",
                                  "Array \"missingList\" is empty.",
                                  "Number \"id\" has empty value.",
                                  "Assertion failed.",
                              }));
        EXPECT_EQ(partlyWired[3], "Object \"parts[1]\" must be assigned.");
        // The array still accounts for one line, now about its element 1, so the total matches the
        // seven at creation.
        EXPECT_EQ(partlyWired.size(), 7u);
    } else {
        // Only the two explicit calls count here. The override still runs, but its checks log
        // nothing.
        EXPECT_EQ(w.checks, 2);  // the base creation hook does not check
        EXPECT_TRUE(atCreation.empty());
        EXPECT_TRUE(partlyWired.empty());
    }
}

// Reported by a development build; the shipped build stays silent.
TEST(BaseBehaviourTest, ADestroyedReferenceCountsAsUnassigned) {
    Engine engine;
    LogCapture log;
    GameObject& gone = GameObject::Create("gone");
    Wired& w = GameObject::Create("o").AddComponent<Wired>();
    w.ref = &gone.AddComponent<Wired>();
    GameObject::Destroy(gone);
    // The object is really gone only after this step, and the reference then reads as unassigned.
    engine.Step();
    // Needed for the result to mean anything: the reference was also unset at creation, which logs
    // this very message in a development build.
    log.Clear();
    w.CheckDependencies();
    EXPECT_EQ(log.Contains(LogType::Error, "Object \"ref\" must be assigned."), BaseBehaviour::kDevChecks);
}
