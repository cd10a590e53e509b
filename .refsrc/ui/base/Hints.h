#pragma once
// The tips shown while loading: every tip once per cycle, in an order shuffled anew at the start of
// each cycle. The shuffle swaps each position i from 0 to n - 3 with a position drawn from i to
// n - 1 (the last two positions draw nothing; earlier swaps still reorder them).
#include <string>
#include <vector>

#include "engine/core/ScriptableObject.h"

namespace Orrindale::Kestova {

class Hints : public engine::ScriptableObject {
    ENGINE_ASSET(Hints)
public:
    std::vector<std::string> Messages;
    int Current = 0;         // the next position in the queue
    std::vector<int> Queue;  // a permutation of the message indexes

    // Sets the tips and starts the queue over (as loading the asset does).
    void SetMessages(std::vector<std::string> messages);
    // The next tip; "" with a configuration error logged when there are no tips.
    std::string NextHint();

    void FromJson(const nlohmann::json& json) override;
    void OnLoad() override;
};

}  // namespace Orrindale::Kestova
