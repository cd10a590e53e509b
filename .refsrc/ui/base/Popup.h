#pragma once
// A small modal message: shown and hidden, nothing more. Open(message) sets the text first.
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Orrindale::Kestova {

class Popup : public BaseBehaviour {
    ENGINE_COMPONENT(Popup)
public:
    engine::Ref<engine::Text> Message;

    void CheckDependencies() override;

    virtual void Open();
    virtual void Open(const std::string& message);
    virtual void Close();
};

}  // namespace Orrindale::Kestova
