/*
 * Turns draws from one random stream into painted, driven traffic cars. FillPool gives the pool
 * the track's definitions and their shares; Next then picks a definition, asks the pool for a car
 * of it, paints it and readies its driver, and Back hands a car to the pool again. Definition and
 * colour draws share the stream that NextSpacing passes to the density, so the order of calls
 * matters for a given seed.
 */
#include "road/TrafficRandomizer.h"

#include "car/handling/CarController.h"
#include "car/visual/CarBodyMeshBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/math/ColorUtil.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "road/HandbrakeDriver.h"
#include "road/TrackTraffic.h"
#include "road/TrafficCar.h"
#include "road/TrafficDensity.h"
#include "road/TrafficDriver.h"
#include "road/TrafficPool.h"

namespace Orrindale::Kestova {

void TrafficRandomizer::CheckDependencies() {
    IsAssigned(traffic, "traffic");
    IsAssigned(density, "density");
    IsAssigned(pool, "pool");
}

void TrafficRandomizer::Awake() {
    BaseBehaviour::Awake();
    engine::RandomStream shared = engine::Random::Stream();
    Seed(shared.NextUInt());
}

void TrafficRandomizer::Start() {
    FillPool();
}

void TrafficRandomizer::FillPool() {
    // An early return leaves filled_ false, so a later call can still fill the pool once both
    // references are set.
    if (filled_ || !pool || traffic == nullptr) return;
    filled_ = true;
    const std::vector<TrafficCar*> configs = traffic->GetCarConfigs();
    pool->Init(static_cast<int>(configs.size()));
    float previous = 0.0f;
    for (std::size_t i = 0; i < configs.size(); ++i) {
        // The percentages are read as running totals: 0.5, 0.8, 1.0 give shares of 0.5, 0.3, 0.2.
        // The total moves on even past a null definition, or its share would fall to the next one.
        const float share = traffic->GetItemPercent(i) - previous;
        previous = traffic->GetItemPercent(i);
        if (configs[i] != nullptr) pool->AddCarConfig(static_cast<int>(i), *configs[i], share);
    }
}

engine::GameObject* TrafficRandomizer::Next() {
    if (traffic == nullptr) return nullptr;
    const TrafficCar* config = traffic->GetItem(random.Value());
    return config ? Next(*config) : nullptr;
}

engine::GameObject* TrafficRandomizer::Next(const TrafficCar& config) {
    if (!pool) return nullptr;
    engine::GameObject* car = pool->Get(config);
    if (car == nullptr) return nullptr;
    Randomize(*car, config);
    auto* driver = car->GetComponent<AI::TrafficDriver>();
    if (driver == nullptr) driver = &car->AddComponent<AI::TrafficDriver>();
    driver->SetAiConfig(config.aiConfig);
    driver->SetEnabled(true);
    if (auto* handbrake = car->GetComponent<AI::HandbrakeDriver>()) handbrake->SetEnabled(false);
    return car;
}

void TrafficRandomizer::Randomize(engine::GameObject& car, const TrafficCar& config) {
    engine::Color color;
    if (config.customColorPalette) {
        // Named locals fix the order of the draws; C++ leaves the evaluation order of call
        // arguments open.
        const float a = random.Value();
        const float b = random.Value();
        color = config.GetColor(a, b);
    } else {
        const float h = random.Value();
        const float s = random.Value();
        const float v = random.Value();
        color = engine::ColorUtil::HSVToRGB(h, s, v);
        color.a = 1.0f;
    }
    // The colour is drawn before this check, so a car without a controller uses up as many
    // numbers.
    auto* controller = car.GetComponent<::CarController>();
    if (controller == nullptr) return;
    auto paint = [&](engine::Renderer& renderer) {
        engine::MaterialPropertyBlock block;
        // Reading the block first keeps its other properties when it is written back.
        renderer.GetPropertyBlock(block, CarBodyMeshBuilder::Paint);
        block.SetColor(primaryColorId, color);
        renderer.SetPropertyBlock(block, CarBodyMeshBuilder::Paint);
    };
    if (controller->SetColorMeshes.empty() && controller->BaseView) paint(*controller->BaseView);
    for (auto& renderer : controller->SetColorMeshes)
        if (renderer) paint(*renderer);
}

float TrafficRandomizer::NextSpacing(float fraction) {
    return density ? density->NextSpacing(fraction, random) : 0.0f;
}

bool TrafficRandomizer::Back(engine::GameObject& car) {
    return pool && pool->Back(car);
}

}  // namespace Orrindale::Kestova
