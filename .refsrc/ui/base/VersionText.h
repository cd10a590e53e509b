#pragma once
// The version label: "Demo version: 0.9.0" from its first frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Orrindale::Kestova {

class VersionText : public engine::Component {
    ENGINE_COMPONENT(VersionText)
public:
    engine::Ref<engine::Text> m_VersionText;

    void Start() override;
};

}  // namespace Orrindale::Kestova
