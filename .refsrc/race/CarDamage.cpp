/*
 * Loads the damage table from JSON and prices a resolved collision with it. The collision's
 * direction number becomes a side, and the first row matching side and speed wins, so the order of
 * rows in the asset decides where ranges overlap.
 */
#include "race/CarDamage.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"

namespace {

CollisionDirection DirectionByName(const std::string& name) {
    if (name == "None") return CollisionDirection::None;
    if (name == "Frontal") return CollisionDirection::Frontal;
    if (name == "Sideways") return CollisionDirection::Sideways;
    if (name == "Back") return CollisionDirection::Back;
    throw std::invalid_argument("CarDamage: unknown direction '" + name + "'");
}

}  // namespace

CollisionDirection CarDamage::DirectionOf(float direction) {
    // -0.8 is Frontal, while exactly -0.5 is Sideways. NaN fails both comparisons and also counts
    // as Sideways.
    if (direction < -0.5f) return CollisionDirection::Frontal;
    if (direction > 0.5f) return CollisionDirection::Back;
    return CollisionDirection::Sideways;
}

float CarDamage::evaluate(const CarCollision& collision) const {
    if (collision.Source == CollisionSource::Signpost) return signpostDamage;
    // Any source other than a signpost goes on to the table, None included; callers that want to
    // ignore such contacts must do so themselves.
    const CollisionDirection side = DirectionOf(collision.Direction);
    for (const DamageMapping& row : intervals)
        if (row.matches(collision.Velocity, side)) return row.Damage;
    return 0.0f;
}

void CarDamage::FromJson(const nlohmann::json& json) {
    if (const auto rows = json.find("intervals"); rows != json.end()) {
        if (!rows->is_array()) throw std::invalid_argument("CarDamage: intervals is not a list");
        // Rows gather in a local list, so a throw at a later row leaves the present table intact.
        std::vector<DamageMapping> read;
        for (const nlohmann::json& row : *rows) {
            DamageMapping mapping;
            // Direction is required: at() throws when the key is missing, and an unknown name
            // throws as well.
            mapping.Direction = DirectionByName(row.at("Direction").get<std::string>());
            engine::ReadNumber(row, "MinVelocity", mapping.MinVelocity, 0.0f, 1000.0f);
            engine::ReadNumber(row, "MaxVelocity", mapping.MaxVelocity, 0.0f, 1000.0f);
            engine::ReadNumber(row, "Damage", mapping.Damage, 0.0f, 1000.0f);
            read.push_back(mapping);
        }
        intervals = std::move(read);
    }
    engine::ReadNumber(json, "signpostDamage", signpostDamage, 0.0f, 1000.0f);
    engine::ReadNumber(json, "invulnerability", invulnerability, 0.0f, 60.0f);
}
