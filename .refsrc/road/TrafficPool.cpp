/*
 * Hands out pre-built traffic cars and takes them back, using the transform hierarchy as the
 * record of which are idle: a car below its group is free. Init comes first and sizes the parallel
 * lists configs, counts, groups and templates; AddCarConfig then fills one index of them and
 * clones the first cars through Populate. Get finds a group by its definition, while Back finds it
 * by the car's name, so instances must keep the names given to them here.
 */
#include "road/TrafficPool.h"

#include <cmath>

#include "car/builder/CarBuilder.h"
#include "car/definition/CarPreset.h"
#include "car/handling/CarController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "road/HandbrakeDriver.h"
#include "road/TrafficCar.h"
#include "road/TrafficDriver.h"
#include "road/weather/TrafficEngineSmoke.h"

namespace Orrindale::Kestova {

namespace {

TrafficPool::TemplateMaker& Maker() {
    // A function-local static is built on first use, so a maker can be installed during static
    // initialisation too.
    static TrafficPool::TemplateMaker maker;
    return maker;
}

}  // namespace

void TrafficPool::SetTemplateMaker(TemplateMaker maker) {
    Maker() = std::move(maker);
}

engine::GameObject* TrafficPool::MakeDefaultTemplate(TrafficCar& config, engine::Transform& holder) {
    const ::CarPreset* preset = config.carTemplate.get();
    if (preset == nullptr) return nullptr;
    engine::GameObject& car = CarBuilder::BuildCar(*preset, CarPose{}, &holder);
    car.AddComponent<AI::TrafficDriver>();
    return &car;
}

std::string TrafficPool::ConfigName(const TrafficCar& config) {
    const std::string& path = config.assetPath();
    const std::size_t slash = path.find_last_of('/');
    // A path of "Traffic/van" gives "van". Back compares group names with this text.
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.empty() ? std::string("Traffic") : name;
}

void TrafficPool::Init(int count) {
    for (auto& group : groups)
        if (group) engine::GameObject::Destroy(*group);
    if (holder_) engine::GameObject::Destroy(*holder_);
    groups.clear();
    templates.clear();
    configs.assign(static_cast<std::size_t>(std::max(count, 0)), nullptr);
    counts.assign(configs.size(), 0);
    engine::GameObject& holder = engine::GameObject::Create("Templates", &transform());
    // The holder is switched off before any template is built below it.
    holder.SetActive(false);
    holder_ = &holder;
    for (std::size_t i = 0; i < configs.size(); ++i) {
        groups.emplace_back(&engine::GameObject::Create("Group", &transform()));
        templates.emplace_back();
    }
}

void TrafficPool::AddCarConfig(int i, TrafficCar& config, float ratio) {
    if (i < 0 || i >= static_cast<int>(groups.size())) return;
    const auto index = static_cast<std::size_t>(i);
    // Recorded before the template is made, so after a failure the definition is still known, but
    // its group stays empty and Get returns null.
    configs[index] = &config;
    groups[index]->SetName(ConfigName(config));
    engine::GameObject* made =
        Maker() ? Maker()(config, holder_->transform()) : MakeDefaultTemplate(config, holder_->transform());
    if (made == nullptr) {
        engine::Log::Error("TrafficPool: no template car for " + ConfigName(config));
        return;
    }
    made->SetName(ConfigName(config));
    templates[index] = made;
    // With size 10, ratios of 5/13 and 1/13 give 4 cars and 1 car. Because each group rounds up,
    // the groups together can hold more than size.
    const int count = std::max(min, static_cast<int>(std::ceil(static_cast<float>(size) * ratio)));
    Populate(i, count, 0);
}

void TrafficPool::Populate(int index, int count, int offset) {
    const auto i = static_cast<std::size_t>(index);
    if (!templates[i]) return;
    const std::string name = ConfigName(*configs[i]);
    // Numbering carries on from offset, so cars added later get new names: offset 4 and count 4
    // make #5 to #8.
    for (int n = offset + 1; n <= offset + count; ++n) {
        engine::GameObject& car =
            engine::Engine::Current().Instantiate(*templates[i], &groups[i]->transform());
        car.SetName(name + "#" + std::to_string(n));
        car.SetActive(false);
    }
    counts[i] += count;
}

int TrafficPool::IndexOf(const TrafficCar& config) const {
    for (std::size_t i = 0; i < configs.size(); ++i)
        if (configs[i] == &config) return static_cast<int>(i);
    return -1;
}

engine::GameObject* TrafficPool::Get(const TrafficCar& config) {
    const int index = IndexOf(config);
    if (index < 0 || !groups[static_cast<std::size_t>(index)]) return nullptr;
    const auto i = static_cast<std::size_t>(index);
    engine::Transform& group = groups[i]->transform();
    // Doubling a group that never had a car would double nothing: make at least one.
    if (group.childCount() == 0) Populate(index, std::max(counts[i], 1), counts[i]);
    if (group.childCount() == 0) return nullptr;
    // The car is still a child of its group when returned, and still inactive if nothing has
    // activated it. The caller has to move it to another parent, or the next call for this
    // definition can return the same car.
    engine::GameObject& car = group.GetChild(0)->gameObject();
    if (auto* driver = car.GetComponent<AI::TrafficDriver>()) driver->PoolReset();
    if (auto* smoke = car.GetComponent<TrafficEngineSmoke>()) smoke->Hide();
    for (int c = 0; c < car.transform().childCount(); ++c) {
        engine::GameObject& child = car.transform().GetChild(c)->gameObject();
        if (child.name() == kEngineSmokeName) child.SetActive(false);
    }
    return &car;
}

bool TrafficPool::Back(engine::GameObject& instance) {
    const std::string& name = instance.name();
    // Searching for the last '#' keeps a '#' inside the definition's own name intact: "a#b#3"
    // belongs to group "a#b".
    const std::size_t hash = name.find_last_of('#');
    const std::string prefix = hash == std::string::npos ? name : name.substr(0, hash);
    for (auto& group : groups) {
        if (group && group->name() == prefix) {
            // Only the parent changes here; switching the car off is left to the caller.
            instance.transform().SetParent(&group->transform(), false);
            return true;
        }
    }
    return false;
}

int TrafficPool::Instances() const {
    int total = 0;
    // Counts every clone made since Init, whether idle or in use, but not the templates.
    for (int c : counts) total += c;
    return total;
}

}  // namespace Orrindale::Kestova
