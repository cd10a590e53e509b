#pragma once
// A choice among `options`. A tap on it (the Button on its object, added when missing) opens the
// list: a canvas of its own above everything else (`listSortOrder`), a row per option under the
// drop-down (above it when the screen has no room below), and behind the rows a blocker over the
// whole screen, so a tap outside the list closes it and reaches nothing beneath. A tap on a row
// chooses it and closes the list. `captionText` shows the chosen option; `onValueChanged` hears
// each change.
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Text;

class Dropdown : public Component {
    ENGINE_COMPONENT(Dropdown)
public:
    std::vector<std::string> options;
    Ref<Text> captionText;
    int listSortOrder = 30000;
    CallbackList<int> onValueChanged;

    // The chosen option's index; -1 while there are no options.
    int value() const { return options.empty() ? -1 : value_; }
    // Clamped to the options; `notify` false tells no listener.
    void SetValue(int value, bool notify = true);
    bool IsExpanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();

    void Awake() override;
    void OnDisable() override { Hide(); }

private:
    void ShowCaption();

    int value_ = 0;
    Ref<GameObject> list_;
};

}  // namespace engine
