// A second file with a private type named like one of ServicesTest.cpp, for the test that the
// registry keeps them apart.
#include "engine/core/Services.h"

namespace engine {
namespace {
struct State {
    int value = 2;
};
}  // namespace

int& OtherFileState(Services& services) {
    return services.Get<State>().value;
}

}  // namespace engine
