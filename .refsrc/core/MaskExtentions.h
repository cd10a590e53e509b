#pragma once
// Physics layer masks: bit n set means layer n is in the mask.
#include <cstdint>

namespace Orrindale {

class MaskExtentions {
public:
    // Bit (layer mod 32), as a shift by the layer does; negative layers wrap too.
    static constexpr bool LayerInMask(int mask, int layer) {
        return ((static_cast<std::uint32_t>(mask) >> (static_cast<std::uint32_t>(layer) & 31u)) & 1u) != 0;
    }
};

}  // namespace Orrindale
