#include "engine/math/Random.h"

namespace engine {

RandomStream& Random::Stream() {
    // Only the main thread draws from it (all game logic runs there), so no lock.
    static RandomStream stream;
    return stream;
}

}  // namespace engine
