#pragma once
// A tier of cars (D, C, B, A...). Which cars belong to it is not authored here: every car
// definition names its tier, and `Cars` is filled as the definitions load (CarTiers::Attach), in
// load order, each car once.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "engine/math/Types.h"

namespace Orrindale::Kestova {

namespace Data {
class CarPreset;
}

class CarTier : public engine::ScriptableObject {
    ENGINE_ASSET(CarTier)
public:
    static constexpr const char* kFolder = "CarTiers";

    std::uint8_t Id = 0;
    std::string Title;  // shown in upper case
    engine::Color Background = engine::Color::White();
    engine::Color Text = engine::Color::Black();
    std::vector<Data::CarPreset*> Cars;

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Orrindale::Kestova
