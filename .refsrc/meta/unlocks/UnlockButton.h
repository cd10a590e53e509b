#pragma once
// The unlock button of the car screen: the button, a prefix ("BUY"), an icon and a label (the
// price or the trophy count). Each setter shows its widget only for a value that is not empty.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Orrindale::Kestova {

class UnlockButton : public engine::Component {
    ENGINE_COMPONENT(UnlockButton)
public:
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Text> Prefix;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Text> Label;

    void SetInteractable(bool interactable);
    void SetPrefix(const std::string& prefix);
    // The icon's name ("coin", "goldbar", "trophy-gold"...; empty: no icon).
    void SetIcon(const std::string& icon);
    void SetLabel(const std::string& label);

    const std::string& icon() const { return icon_; }

private:
    std::string icon_;
};

}  // namespace Orrindale::Kestova
