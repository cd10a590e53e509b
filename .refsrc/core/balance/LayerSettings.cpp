#include "core/balance/LayerSettings.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/JsonFields.h"

namespace GameBalance {

namespace {
// A mask as one number (the bits themselves) or as the list of its layers, 0 to 31. Anything else
// is refused with a line and the mask keeps its default.
void ReadMask(const nlohmann::json& json, const char* key, int& mask) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    if (!it->is_array()) {
        engine::ReadInteger(json, key, mask);
        return;
    }
    std::vector<int> layers;
    if (!engine::ReadIntegers(json, key, layers, 0, 31)) return;
    std::uint32_t bits = 0;
    for (const int l : layers) bits |= 1u << l;
    mask = static_cast<int>(bits);
}
}  // namespace

void LayerSettings::FromJson(const nlohmann::json& json) {
    ReadMask(json, "m_RoadMask", m_RoadMask);
    ReadMask(json, "m_BrakingGroundMask", m_BrakingGroundMask);
}

}  // namespace GameBalance
