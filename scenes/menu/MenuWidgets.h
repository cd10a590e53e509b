#pragma once
// The main menu's pieces in the interface's style: the balance pills of the header, the category
// and track tiles (large cards with a thumbnail, a tier badge, trophy cups and lock overlays), the
// mode cards and the icons they use. Each builder returns the component it wires, with every field
// the menu code reads already set.
#include <string>

#include "engine/math/Types.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Orrindale::Kestova {
class CategoryPanelUI;
class TrackPanelUI;
class UnlockButton;
}  // namespace Orrindale::Kestova

namespace kestova::scenes {

class MenuWidgets {
public:
    static constexpr float kCategoryTileWidth = 420.0f;
    static constexpr float kCategoryTileHeight = 500.0f;
    static constexpr float kTrackTileWidth = 400.0f;
    static constexpr float kTrackTileHeight = 500.0f;

    enum class Icon { Coin, GoldBar, Spin, Trophy };

    // A small picture made of shapes, `size` units square.
    static engine::GameObject& MakeIcon(engine::GameObject& parent, Icon icon, engine::Vector2 anchor,
                                        engine::Vector2 offset, float size);
    // An icon and a number on a dark pill; returns the number's text.
    static engine::Text& BalancePill(engine::GameObject& parent, const std::string& name, Icon icon,
                                     engine::Vector2 anchor, engine::Vector2 offset);
    // The tiles, placed at `x` from the left of the list's content.
    static Orrindale::Kestova::CategoryPanelUI& CategoryTile(engine::GameObject& content,
                                                             const std::string& name, float x);
    static Orrindale::Kestova::TrackPanelUI& TrackTile(engine::GameObject& content, int index);
    // A large card that is one button, with a title and a line under it.
    static engine::Button& ModeCard(engine::GameObject& parent, const std::string& name,
                                    const std::string& title, const std::string& line, engine::Vector2 offset,
                                    bool available);
    // The car screen's unlock button: prefix, icon and price on the accent.
    static Orrindale::Kestova::UnlockButton& CarUnlockButton(engine::GameObject& parent,
                                                             engine::Vector2 anchor, engine::Vector2 offset,
                                                             engine::Vector2 size);
};

}  // namespace kestova::scenes
