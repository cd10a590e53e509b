#pragma once
// Physics layer masks (bit n = layer n). The braking-ground mask marks loose ground: it slows cars
// down and selects the ground slip sound. The road mask is carried but read by nothing.
#include <nlohmann/json_fwd.hpp>

namespace GameBalance {

class LayerSettings {
public:
    int m_RoadMask = 0;
    int m_BrakingGroundMask = 0;

    int RoadMask() const { return m_RoadMask; }
    int BrakingGroundMask() const { return m_BrakingGroundMask; }

    // A mask is written as the number itself or as the list of its layers ([8, 9]).
    void FromJson(const nlohmann::json& json);
};

}  // namespace GameBalance
