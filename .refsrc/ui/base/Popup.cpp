/*
 * Shows and hides the popup by switching its whole game object on and off.
 */
#include "ui/base/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Orrindale::Kestova {

void Popup::CheckDependencies() {
    IsAssigned(Message, "Message");
}

void Popup::Open() {
    gameObject().SetActive(true);
}

void Popup::Open(const std::string& message) {
    if (engine::Text* text = Message.get()) text->text = message;
    // Goes through the virtual Open(), so a subclass's override runs here too.
    Open();
}

void Popup::Close() {
    gameObject().SetActive(false);
}

}  // namespace Orrindale::Kestova
