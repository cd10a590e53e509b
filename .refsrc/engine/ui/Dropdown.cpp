/*
 * Opens a list of options on a canvas of its own and stores the choice made there. A click on the
 * button runs Show, which builds the blocker and the rows from scratch; a click on a row goes
 * through SetValue and then Hide, one on the blocker through Hide alone. list_ marks the open list
 * and is what keeps a second one from being built.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// A child laid out in the list canvas' pixels, from the bottom-left corner.
RectTransform& Place(GameObject& o, GameObject& parent, const Rect& r) {
    o.transform().SetParent(&parent.transform());
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
    rect.anchoredPosition = {r.x, r.y};
    rect.sizeDelta = {r.width, r.height};
    return rect;
}

}  // namespace

void Dropdown::SetValue(int v, bool notify) {
    if (options.empty()) return;
    // The empty case has returned above; with no options the upper bound would be -1, below the
    // lower one, which std::clamp does not allow.
    v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (v == value_) {
        // The text of the option may have changed although its index has not, so the caption is
        // refreshed; listeners are not told.
        ShowCaption();
        return;
    }
    // Stored before the listeners run, so value() already gives them the new choice.
    value_ = v;
    ShowCaption();
    if (notify) onValueChanged.Invoke(v);
}

void Dropdown::ShowCaption() {
    if (captionText)
        captionText->text = options.empty() ? std::string() : options[static_cast<size_t>(value())];
}

void Dropdown::Awake() {
    Button* button = gameObject().GetComponent<Button>();
    if (button == nullptr) button = &gameObject().AddComponent<Button>();
    button->onClick.AddListener(this, "Dropdown.Show", [this] { Show(); });
    ShowCaption();
}

void Dropdown::Show() {
    const RectTransform* own = gameObject().GetComponent<RectTransform>();
    if (list_ || own == nullptr || options.empty()) return;
    const Rect at = own->ScreenRect();  // pixels: the list's canvas has no scaler
    const float rowHeight = at.height;
    const float height = rowHeight * static_cast<float>(options.size());
    // Under the drop-down, or over it when the screen has no room below; a list with room on
    // neither side is moved down until its top row is on the screen.
    float bottom = at.y - height >= 0.0f ? at.y - height : at.YMax();
    const float screenHeight = static_cast<float>(Screen::height());
    // Example: a 40-pixel drop-down at y = 100 with 5 options needs 200. Below there is no room,
    // so bottom becomes 140; on a screen 300 high the list would end at 340, so it moves down to
    // 100.
    if (bottom + height > screenHeight) bottom = std::max(0.0f, screenHeight - height);

    GameObject& list = GameObject::Create(gameObject().name() + " List");
    list.AddComponent<Canvas>().sortOrder = listSortOrder;
    list_ = &list;

    GameObject& blocker = GameObject::Create("Blocker");
    blocker.transform().SetParent(&list.transform());
    blocker.AddComponent<RectTransform>().StretchToParent();
    blocker.AddComponent<HitArea>();
    blocker.AddComponent<Button>().onClick.AddListener(this, "Dropdown.Hide", [this] { Hide(); });

    GameObject& items = GameObject::Create("Items");
    Place(items, list, Rect(at.x, bottom, at.width, height));
    auto& back = items.AddComponent<Image>();
    back.shape = Image::Shape::RoundedBox;
    back.cornerRadius = 8.0f;
    back.color = {0.10f, 0.11f, 0.14f, 0.96f};
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject& row = GameObject::Create("Item");
        // With 3 rows of 40 the height is 120 and y runs 80, 40, 0. Insetting by 2 on both sides
        // leaves a gap of 4 between neighbouring rows.
        const float y = height - rowHeight * static_cast<float>(i + 1);  // the first at the top
        Place(row, items, Rect(4.0f, y + 2.0f, at.width - 8.0f, rowHeight - 4.0f));
        auto& image = row.AddComponent<Image>();
        image.shape = Image::Shape::RoundedBox;
        image.cornerRadius = 6.0f;
        // Chosen once while building; a SetValue from elsewhere does not recolour an open list.
        image.color = static_cast<int>(i) == value() ? Color{0.98f, 0.55f, 0.10f, 1.0f}
                                                     : Color{0.22f, 0.24f, 0.29f, 1.0f};
        // Captured by value, since the loop variable is gone by the time a row is clicked.
        const int index = static_cast<int>(i);
        row.AddComponent<Button>().onClick.AddListener(this, "Dropdown.Choose", [this, index] {
            // Listeners of the change run before Hide, so they still see IsExpanded() as true.
            SetValue(index);
            Hide();
        });
        GameObject& label = GameObject::Create("Label");
        Place(label, row, Rect(0.0f, 0.0f, at.width - 8.0f, rowHeight - 4.0f));
        auto& text = label.AddComponent<Text>();
        text.text = options[i];
        // A row of 40 gives size 18; rows under about 27 pixels get the minimum of 12.
        text.fontSize = std::max(12.0f, rowHeight * 0.45f);
    }
}

void Dropdown::Hide() {
    // Null when no list is open, so OnDisable can call this at any time.
    if (GameObject* list = list_.get()) GameObject::Destroy(*list);
    // Cleared at once, so IsExpanded() turns false and Show can build a new list.
    list_ = nullptr;
}

}  // namespace engine
