#pragma once
// Ready-made traffic cars, so that a race creates no car objects after the start: one group
// object per car definition (in definition order, named after it) holding that definition's idle
// cars, inactive. Each group is filled from the definition's template car, built once per scene
// below an inactive holder (nothing of a template ever runs) and cloned; an empty group doubles.
// Instances are named after their definition with "#" and a number: "Van#3".
#include <functional>
#include <string>
#include <vector>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Orrindale::Kestova {

class TrafficCar;

class TrafficPool : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(TrafficPool)
public:
    // Makes the template car of a definition below `holder` (inactive), or null when it cannot.
    // The default builds the definition's car and gives it a traffic driver; the scene builder
    // installs one that dresses traffic as the game shows it.
    using TemplateMaker = std::function<engine::GameObject*(TrafficCar& config, engine::Transform& holder)>;
    static void SetTemplateMaker(TemplateMaker maker);
    static engine::GameObject* MakeDefaultTemplate(TrafficCar& config, engine::Transform& holder);

    static constexpr const char* kEngineSmokeName = "EngineSmoke";

    int min = 1;    // fewest cars made for a definition
    int size = 10;  // cars made over all definitions, shared out by their weights
    std::vector<TrafficCar*> configs;
    std::vector<int> counts;  // instances made so far per definition
    std::vector<engine::Ref<engine::GameObject>> groups;
    std::vector<engine::Ref<engine::GameObject>> templates;

    // One empty group per definition (earlier groups and templates are dropped).
    using Orrindale::BaseBehaviour::Init;
    void Init(int count);
    // Names group `i` after `config`, makes its template and fills it with
    // max(min, ceil(size × ratio)) cars.
    void AddCarConfig(int i, TrafficCar& config, float ratio);
    // An idle car of `config`, doubling its group when it is empty; reset for reuse (its driver's
    // collision flag cleared, its engine smoke hidden). Null for a definition the pool does not
    // know or one whose template could not be made.
    engine::GameObject* Get(const TrafficCar& config);
    // Puts a car back under its group: the one named as the text before its name's last '#'.
    // False (the car left where it is) when no group has that name.
    bool Back(engine::GameObject& instance);

    // The name a definition's group and cars carry.
    static std::string ConfigName(const TrafficCar& config);
    int Instances() const;

private:
    void Populate(int index, int count, int offset);
    int IndexOf(const TrafficCar& config) const;
    engine::Ref<engine::GameObject> holder_;
};

}  // namespace Orrindale::Kestova
