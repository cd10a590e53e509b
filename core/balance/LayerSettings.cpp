/*
 * Loads two layer masks from JSON, each given either as a ready mask or as a list of layer
 * numbers.
 */
#include "core/balance/LayerSettings.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace GameBalance {

namespace {
// A missing or null key leaves the mask as it was; the list [0, 3] gives 1 + 8 = 9, and an empty
// list gives 0.
void ReadMask(const nlohmann::json& json, const char* key, int& mask) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    if (!it->is_array()) {
        mask = it->get<int>();
        return;
    }
    std::uint32_t bits = 0;
    for (const auto& layer : *it) {
        const int l = layer.get<int>();
        if (l < 0 || l > 31)
            throw std::out_of_range(std::string(key) + ": a layer must lie between 0 and 31");
        bits |= 1u << l;
    }
    mask = static_cast<int>(bits);
}
}  // namespace

void LayerSettings::FromJson(const nlohmann::json& json) {
    ReadMask(json, "m_RoadMask", m_RoadMask);
    ReadMask(json, "m_BrakingGroundMask", m_BrakingGroundMask);
}

}  // namespace GameBalance
