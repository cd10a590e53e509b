#pragma once
// Shows the next tip each time it is enabled: Format with the tip as {0} ("TIP: {0}").
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Orrindale::Kestova {

class Hints;

class HintDisplay : public BaseBehaviour {
    ENGINE_COMPONENT(HintDisplay)
public:
    engine::Ref<engine::Text> Display;
    std::string Format = "{0}";
    engine::Ref<Hints> Database;  // a data asset, shared

    void CheckDependencies() override;
    void OnEnable() override;
};

}  // namespace Orrindale::Kestova
