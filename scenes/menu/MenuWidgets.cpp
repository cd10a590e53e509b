/*
 * Builds the main menu's cards, pills and icons as UI objects in code and hands their parts to the
 * components that drive them. Small helpers make one placed object each; MakeCard and
 * MakeLockParts combine them into the card base and the locking layers that CategoryTile and
 * TrackTile share, returning structs of pointers that the tile builders copy into their
 * component's fields. Children are added from back to front: card contents, then covers, then the
 * action buttons. Positions are an anchor in the parent plus an offset in UI units, with y growing
 * upwards.
 */
#include "scenes/menu/MenuWidgets.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/unlocks/UnlockButton.h"
#include "ui/base/UIKit.h"
#include "ui/base/UIStyle.h"
#include "ui/menus/CategoryPanelUI.h"
#include "ui/menus/MenuSprites.h"
#include "ui/menus/TrackPanelUI.h"

namespace kestova::scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using Orrindale::Kestova::CategoryPanelUI;
using Orrindale::Kestova::MenuSprites;
using Orrindale::Kestova::TrackPanelUI;
using Orrindale::Kestova::Trophy;
using Orrindale::Kestova::UIKit;
using Orrindale::Kestova::UIStyle;

// Anchors are fractions of the parent, x from the left and y from the bottom, so an offset from a
// top anchor is negative to reach down into the card. The same point of the child is what gets
// placed: a child at kTopRight with x -24 ends 24 units before the parent's right edge.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};

// A wide crop of the 16:9 thumbnail, so the card keeps room for its statistics and a thumb-sized button.
constexpr float kThumbnailHeight = 170.0f;

const Color kCoin{1.0f, 0.78f, 0.20f, 1.0f};
const Color kGold{1.0f, 0.86f, 0.35f, 1.0f};
const Color kSpin{0.35f, 0.80f, 1.0f, 1.0f};

GameObject& Child(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 offset, Vector2 size) {
    GameObject& object = GameObject::Create(name);
    UIKit::Place(object, parent, anchor, offset, size);
    return object;
}

// Adds a flat coloured shape to a placed child. Raycasts are off because these are decorations and
// must not take a press meant for a button they lie on. Callers use the returned reference to set
// radius, ring thickness or gradient.
engine::Image& Shape(GameObject& parent, const std::string& name, engine::Image::Shape shape, Color color,
                     Vector2 anchor, Vector2 offset, Vector2 size) {
    GameObject& object = Child(parent, name, anchor, offset, size);
    auto& image = object.AddComponent<engine::Image>();
    image.shape = shape;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

// Like Shape, but for a texture, which the caller supplies: Cup and Overlay set one at once, while
// a card's thumbnail is left without one for the tile component.
engine::RawImage& Picture(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 offset,
                          Vector2 size) {
    GameObject& object = Child(parent, name, anchor, offset, size);
    auto& image = object.AddComponent<engine::RawImage>();
    image.raycastTarget = false;
    return image;
}

engine::Text& Caption(GameObject& parent, const std::string& name, const std::string& text, float size,
                      Vector2 anchor, Vector2 offset, Vector2 box, engine::TextAnchor align) {
    engine::Text& label = UIKit::Label(parent, name, text, size, anchor, offset, box);
    label.alignment = align;
    return label;
}

// The whole tile: a card with its thumbnail along the top and the tier badge on it.
struct Card {
    GameObject* root;
    engine::RawImage* thumbnail;
    engine::Image* tierBackground;
    engine::Text* tierLabel;
};

// Makes the part common to both kinds of tile. The panel hangs from the top left of the list's
// content, x units along; its raycasts are off, so pressing is left to the buttons added later.
Card MakeCard(GameObject& content, const std::string& name, float x, Vector2 size) {
    const UIStyle& style = UIKit::Style();
    engine::Image& panel = UIKit::Panel(content, name, kTopLeft, {x, 0.0f}, size);
    panel.raycastTarget = false;
    GameObject& root = panel.gameObject();
    const float inset = 10.0f;
    const Vector2 thumb{size.x - 2.0f * inset, kThumbnailHeight};
    engine::RawImage& thumbnail = Picture(root, "Thumbnail", kTop, {0.0f, -inset}, thumb);
    // A dark fade at the thumbnail's foot, so the name under it reads on any picture.
    engine::Image& fade = Shape(root, "Fade", engine::Image::Shape::Box, {0.05f, 0.06f, 0.09f, 0.0f}, kTop,
                                {0.0f, -inset - thumb.y + 40.0f}, {thumb.x, 40.0f});
    // The strip starts at -10 - 170 + 40 = -140 and is 40 high, so it ends at -180, on the
    // thumbnail's lower edge. With the gradient on, color is the lower end and gradientTop the
    // upper: alpha 0.85 at the foot, 0 where the fade begins, in one tint so that only the opacity
    // changes.
    fade.gradient = true;
    fade.color = {0.05f, 0.06f, 0.09f, 0.85f};
    fade.gradientTop = {0.05f, 0.06f, 0.09f, 0.0f};
    engine::Image& tier = Shape(root, "TierBackground", engine::Image::Shape::RoundedBox, Color::White(),
                                kTopLeft, {inset + 10.0f, -inset - 10.0f}, {120.0f, 38.0f});
    tier.cornerRadius = style.SmallRadius;
    engine::Text& tierLabel = UIKit::Label(tier.gameObject(), "TierLabel", "", style.CaptionSize, kCentre,
                                           {0.0f, 0.0f}, {116.0f, 34.0f});
    tierLabel.outline = false;
    return {&root, &thumbnail, &tier, &tierLabel};
}

// A dark cover over the whole card with a padlock.
GameObject& Overlay(GameObject& card, const std::string& name, float alpha, bool padlock) {
    const UIStyle& style = UIKit::Style();
    GameObject& overlay = GameObject::Create(name);
    // Stretched rather than sized, so it covers the card whatever size that has, and rounded with
    // the panel radius so its corners don't show past the card's.
    UIKit::Stretch(overlay, card);
    auto& dim = overlay.AddComponent<engine::Image>();
    dim.shape = engine::Image::Shape::RoundedBox;
    dim.cornerRadius = style.PanelRadius;
    dim.color = {0.02f, 0.02f, 0.04f, alpha};
    dim.raycastTarget = false;
    if (padlock) {
        engine::RawImage& lock = Picture(overlay, "Padlock", kTop, {0.0f, -70.0f}, {96.0f, 96.0f});
        lock.texture = MenuSprites::Padlock();
    }
    return overlay;
}

// Makes a square trophy picture. The lock parts pass Bronze merely as a first picture and keep the
// pointer, so it can be changed.
engine::RawImage& Cup(GameObject& parent, const std::string& name, Trophy trophy, Vector2 anchor,
                      Vector2 offset, float size) {
    engine::RawImage& cup = Picture(parent, name, anchor, offset, {size, size});
    cup.texture = MenuSprites::TrophyCup(trophy);
    return cup;
}

engine::AnimatorController* Controller(const char* path) {
    return engine::Resources::Load<engine::AnimatorController>(path);
}

// What a locked card lays over itself, the same on category and track cards: the overlay naming the
// trophy still needed, the one saying the card is ready, the two action buttons ("Unlock1" waits for
// the unlock animation, "Unlock2" works at once; the card's own children, over the overlays, so
// scripts press "Street/Unlock2"), and the trophy that flies in with the card's animator.
struct LockParts {
    GameObject* Locked = nullptr;
    engine::Text* Previous = nullptr;
    engine::RawImage* EarnedTrophy = nullptr;
    GameObject* Ready = nullptr;
    engine::Button* First = nullptr;
    engine::Button* Second = nullptr;
    engine::RawImage* AnimatedTrophy = nullptr;
    engine::Animator* Animator = nullptr;
};

// Adds the layers in drawing order: two covers, then the buttons and the flying trophy as children
// of the card itself. Button names come from action, so "Claim" yields Claim1 and Claim2. Call it
// once the card's other contents exist, or they would end up on top of the covers.
LockParts MakeLockParts(GameObject& root, Vector2 size, const std::string& readyName, const char* readyText,
                        const std::string& action, const char* label, const char* controller) {
    const UIStyle& style = UIKit::Style();
    LockParts parts;
    GameObject& locked = Overlay(root, "TrophyLockedOverlay", 0.9f, true);
    parts.Locked = &locked;
    parts.Previous = &Caption(locked, "Previous", "", style.BodySize, kCentre, {0.0f, 20.0f},
                              {size.x - 40.0f, 70.0f}, engine::TextAnchor::MiddleCenter);
    parts.Previous->wrap = true;
    parts.EarnedTrophy = &Cup(locked, "EarnedTrophy", Trophy::Bronze, kCentre, {0.0f, -60.0f}, 84.0f);

    GameObject& ready = Overlay(root, readyName, 0.55f, false);
    parts.Ready = &ready;
    Caption(ready, "Ready", readyText, style.TitleSize * 0.8f, kCentre, {0.0f, 10.0f},
            {size.x - 40.0f, 60.0f}, engine::TextAnchor::MiddleCenter)
        .color = style.Warning;

    // Both action buttons take the same spot, 16 units above the card's foot, where the tile's
    // SELECT button is too. At most one of them should be active, so the first is built hidden.
    parts.First =
        &UIKit::Button(root, action + "1", label, true, kBottom, {0.0f, 16.0f}, {size.x - 32.0f, 0.0f});
    parts.First->gameObject().SetActive(false);
    parts.Second =
        &UIKit::Button(root, action + "2", label, true, kBottom, {0.0f, 16.0f}, {size.x - 32.0f, 0.0f});
    parts.AnimatedTrophy = &Cup(root, "AnimatedTrophy", Trophy::Bronze, kCentre, {0.0f, 60.0f}, 120.0f);
    parts.AnimatedTrophy->gameObject().SetActive(false);
    // The animator sits on the card's root so it can reach the children made above. Unscaled time
    // lets the unlock play even while the game's time scale is zero.
    auto& animator = root.AddComponent<engine::Animator>();
    animator.updateMode = engine::Animator::UpdateMode::UnscaledTime;
    animator.SetController(Controller(controller));
    // Off until an unlock begins; an enabled animator would start driving the card as soon as it
    // is shown.
    animator.SetEnabled(false);
    parts.Animator = &animator;
    return parts;
}

}  // namespace

// Draws the icon inside a square holder, with the parts' sizes and offsets given as fractions of
// size, so the same code serves the 42-unit icon of a balance pill and the 150-unit one of a mode
// card.
GameObject& MenuWidgets::MakeIcon(GameObject& parent, Icon icon, Vector2 anchor, Vector2 offset, float size) {
    GameObject& root = Child(parent, "Icon", anchor, offset, {size, size});
    switch (icon) {
        case Icon::Coin: {
            Shape(root, "Disc", engine::Image::Shape::Circle, kCoin, kCentre, {0, 0}, {size, size})
                .outlineWidth = 0;
            engine::Image& ring = Shape(root, "Rim", engine::Image::Shape::Ring, {0.80f, 0.52f, 0.08f, 1.0f},
                                        kCentre, {0, 0}, {size * 0.72f, size * 0.72f});
            ring.ringThickness = 0.18f;
            break;
        }
        case Icon::GoldBar: {
            // The bar is shifted down by 0.1 and is 0.55 high, so it spans -0.375 to 0.175 of
            // size; the highlight, centred at 0.22 and 0.16 high, spans 0.14 to 0.30 and so
            // overlaps the bar's upper edge.
            engine::Image& bar = Shape(root, "Bar", engine::Image::Shape::RoundedBox, kGold, kCentre,
                                       {0, -size * 0.1f}, {size, size * 0.55f});
            bar.cornerRadius = size * 0.12f;
            bar.gradient = true;
            bar.color = {0.85f, 0.62f, 0.12f, 1.0f};
            bar.gradientTop = {1.0f, 0.92f, 0.55f, 1.0f};
            engine::Image& top =
                Shape(root, "Top", engine::Image::Shape::RoundedBox, {1.0f, 0.95f, 0.7f, 1.0f}, kCentre,
                      {0, size * 0.22f}, {size * 0.6f, size * 0.16f});
            top.cornerRadius = size * 0.06f;
            break;
        }
        case Icon::Spin: {
            engine::Image& wheel =
                Shape(root, "Wheel", engine::Image::Shape::Ring, kSpin, kCentre, {0, 0}, {size, size});
            wheel.ringThickness = 0.3f;
            Shape(root, "Hub", engine::Image::Shape::Circle, Color::White(), kCentre, {0, 0},
                  {size * 0.3f, size * 0.3f});
            break;
        }
        case Icon::Trophy:
            Cup(root, "Cup", Trophy::Gold, kCentre, {0, 0}, size);
            break;
    }
    return root;
}

// Returns the number's text, which starts at 0 for the caller to update. The icon covers 14 to 56
// units from the left and the number's box 52 to 192 of the 210; right alignment keeps short
// amounts clear of the icon.
engine::Text& MenuWidgets::BalancePill(GameObject& parent, const std::string& name, Icon icon, Vector2 anchor,
                                       Vector2 offset) {
    const UIStyle& style = UIKit::Style();
    engine::Image& pill = UIKit::Panel(parent, name, anchor, offset, {210.0f, 64.0f});
    pill.cornerRadius = 32.0f;
    pill.raycastTarget = false;
    MakeIcon(pill.gameObject(), icon, {0.0f, 0.5f}, {14.0f, 0.0f}, 42.0f);
    engine::Text& value = Caption(pill.gameObject(), "Value", "0", style.BodySize * 1.15f, {1.0f, 0.5f},
                                  {-18.0f, 0.0f}, {140.0f, 56.0f}, engine::TextAnchor::MiddleRight);
    return value;
}

// Builds one category card: base, statistics, SELECT button, then the lock layers. The component
// is added right after the base and its fields are filled as the parts are made, so it can't count
// on them at the moment it is added. Unlike a track tile, the card is returned active.
CategoryPanelUI& MenuWidgets::CategoryTile(GameObject& content, const std::string& name, float x) {
    const UIStyle& style = UIKit::Style();
    const Vector2 size{kCategoryTileWidth, kCategoryTileHeight};
    Card card = MakeCard(content, name, x, size);
    GameObject& root = *card.root;
    auto& tile = root.AddComponent<CategoryPanelUI>();
    tile.Thumbnail = card.thumbnail;
    tile.TierBackground = card.tierBackground;
    tile.TierLabel = card.tierLabel;
    tile.Bronze = MenuSprites::TrophyCup(Trophy::Bronze);
    tile.Silver = MenuSprites::TrophyCup(Trophy::Silver);
    tile.Gold = MenuSprites::TrophyCup(Trophy::Gold);
    // The thumbnail's lower edge: MakeCard's inset of 10 plus the height of 170 gives -180. The
    // rows below are placed from it, so a change of inset there has to be repeated here and in
    // TrackTile.
    const float top = -10.0f - kThumbnailHeight;
    tile.Name = &Caption(root, "Name", "", style.TitleSize, kTopLeft, {24.0f, top - 4.0f},
                         {size.x - 48.0f, 56.0f}, engine::TextAnchor::MiddleLeft);

    GameObject& stats = Child(root, "Stats", kTopLeft, {0.0f, top - 60.0f}, {size.x, 120.0f});
    tile.Stats = &stats;
    const Trophy kinds[3] = {Trophy::Bronze, Trophy::Silver, Trophy::Gold};
    engine::Ref<engine::Text>* counts[3] = {&tile.BronzeTrophies, &tile.SilverTrophies, &tile.GoldTrophies};
    for (int i = 0; i < 3; ++i) {
        // Gives 24, 106 and 188. A cup of 44 and a count of 36 fill 80 of the 82-unit step, and
        // the last pair ends at 268, just before the right-hand column that starts at 420 - 24 -
        // 120 = 276.
        const float cx = 24.0f + static_cast<float>(i) * 82.0f;
        Cup(stats, "Cup", kinds[i], kTopLeft, {cx, -8.0f}, 44.0f);
        *counts[i] = &Caption(stats, "Count", "0", style.BodySize, kTopLeft, {cx + 44.0f, -8.0f},
                              {36.0f, 44.0f}, engine::TextAnchor::MiddleLeft);
    }
    Caption(stats, "TracksCaption", "TRACKS", style.CaptionSize, kTopRight, {-24.0f, -4.0f}, {120.0f, 24.0f},
            engine::TextAnchor::MiddleRight)
        .color = style.TextDim;
    tile.UnlockedTracks = &Caption(stats, "UnlockedTracks", "0/0", style.BodySize, kTopRight,
                                   {-24.0f, -30.0f}, {120.0f, 32.0f}, engine::TextAnchor::MiddleRight);
    Caption(stats, "ScoreCaption", "BEST COINS", style.CaptionSize, kTopLeft, {24.0f, -66.0f},
            {200.0f, 24.0f}, engine::TextAnchor::MiddleLeft)
        .color = style.TextDim;
    tile.TotalScore = &Caption(stats, "TotalScore", "0", style.BodySize, kTopRight, {-24.0f, -62.0f},
                               {200.0f, 32.0f}, engine::TextAnchor::MiddleRight);
    // Made before the lock parts, so that the covers and the Unlock buttons, which share its
    // place, lie over it.
    tile.SelectButton =
        &UIKit::Button(root, "SelectButton", "SELECT", true, kBottom, {0.0f, 16.0f}, {size.x - 32.0f, 0.0f});

    const LockParts lock = MakeLockParts(root, size, "BuyLockedOverlay", "READY TO UNLOCK", "Unlock",
                                         "UNLOCK", "UI/Menus/CategoryTileUnlock");
    tile.TrophyLockedOverlay = lock.Locked;
    tile.Previous = lock.Previous;
    tile.EarnedTrophy = lock.EarnedTrophy;
    tile.EarnedTrophy->gameObject().SetActive(true);
    tile.BuyLockedOverlay = lock.Ready;
    tile.Unlock1 = lock.First;
    tile.Unlock2 = lock.Second;
    tile.AnimatedTrophy = lock.AnimatedTrophy;
    tile.Animator = lock.Animator;
    tile.ParticlesOrigin = root.GetComponent<engine::RectTransform>();
    return tile;
}

// Builds one track card at a position worked out from its index: card 2 starts at the margin + 800
// + 3 gaps, as a step is the 400-wide card plus one and a half gaps. The scheme is CategoryTile's,
// with records in place of the statistics.
TrackPanelUI& MenuWidgets::TrackTile(GameObject& content, int index) {
    const UIStyle& style = UIKit::Style();
    const Vector2 size{kTrackTileWidth, kTrackTileHeight};
    Card card = MakeCard(content, "TrackTile",
                         style.Margin + static_cast<float>(index) * (size.x + style.Gap * 1.5f), size);
    GameObject& root = *card.root;
    auto& tile = root.AddComponent<TrackPanelUI>();
    tile.Thumbnail = card.thumbnail;
    // The tier badge of a track card carries its multiplier.
    card.tierBackground->color = style.Accent;
    card.tierLabel->color = style.AccentText;
    // The label MakeCard made for a tier becomes the multiplier's number. The x is a separate
    // label at the badge's left, so writing a new multiplier leaves it untouched.
    tile.Multiplier = card.tierLabel;
    Caption(card.tierBackground->gameObject(), "X", "x", style.CaptionSize, {0.0f, 0.5f}, {10.0f, 0.0f},
            {20.0f, 30.0f}, engine::TextAnchor::MiddleLeft)
        .outline = false;
    tile.BronzeSprite = MenuSprites::TrophyCup(Trophy::Bronze);
    tile.SilverSprite = MenuSprites::TrophyCup(Trophy::Silver);
    tile.GoldSprite = MenuSprites::TrophyCup(Trophy::Gold);
    const float top = -10.0f - kThumbnailHeight;
    tile.Name = &Caption(root, "Name", "", style.TitleSize * 0.7f, kTopLeft, {24.0f, top - 4.0f},
                         {size.x - 48.0f, 52.0f}, engine::TextAnchor::MiddleLeft);

    // The three cups, held ones white, the others black.
    const Trophy kinds[3] = {Trophy::Bronze, Trophy::Silver, Trophy::Gold};
    // The three arrays go together by index: the trophy drawn, the field that receives the cup and
    // the object's name. The cups stand at 24, 76 and 128, 4 units apart.
    engine::Ref<engine::RawImage>* cups[3] = {&tile.Bronze, &tile.Silver, &tile.Gold};
    const char* names[3] = {"Bronze", "Silver", "Gold"};
    for (int i = 0; i < 3; ++i) {
        *cups[i] = &Cup(root, names[i], kinds[i], kTopLeft,
                        {24.0f + static_cast<float>(i) * 52.0f, top - 56.0f}, 48.0f);
    }
    // The score's box reaches from 20 to 148 units from the right edge and the icon starts at 150,
    // so they read as a pair. The icon's left edge, at 400 - 150 - 40 = 210, stays clear of the
    // three cups, which end at 176.
    tile.NextIcon = &Cup(root, "NextIcon", Trophy::Bronze, kTopRight, {-150.0f, top - 60.0f}, 40.0f);
    tile.NextScore = &Caption(root, "NextScore", "", style.BodySize, kTopRight, {-20.0f, top - 48.0f},
                              {128.0f, 40.0f}, engine::TextAnchor::MiddleRight);

    // Records: a row of four, caption over value.
    GameObject& records = Child(root, "Records", kTopLeft, {0.0f, top - 112.0f}, {size.x, 64.0f});
    // Each caption is also its object's name, and with Value appended the name of the number under
    // it, as in DRIFTValue. The order must match the array of fields below.
    const char* captions[4] = {"TRAFFIC", "OVERTAKES", "DRIFT", "COINS"};
    engine::Ref<engine::Text>* values[4] = {&tile.TrafficDensity, &tile.CloseOvertakesRecord,
                                            &tile.TotalDriftRecord, &tile.TotalScoreRecord};
    // On a 400-wide card a column is (400 - 32) / 4 = 92. The centres cx are then 62, 154, 246 and
    // 338, and the first column runs from 16 to 108; half a column is taken off again because the
    // labels hang from their left edge.
    const float column = (size.x - 32.0f) / 4.0f;
    for (int i = 0; i < 4; ++i) {
        const float cx = 16.0f + column * (static_cast<float>(i) + 0.5f);
        Caption(records, captions[i], captions[i], style.CaptionSize * 0.8f, kTopLeft,
                {cx - column * 0.5f, 0.0f}, {column, 24.0f}, engine::TextAnchor::MiddleCenter)
            .color = style.TextDim;
        *values[i] =
            &Caption(records, std::string(captions[i]) + "Value", "-", style.BodySize * 0.9f, kTopLeft,
                     {cx - column * 0.5f, -26.0f}, {column, 34.0f}, engine::TextAnchor::MiddleCenter);
    }
    tile.Select =
        &UIKit::Button(root, "Select", "SELECT", true, kBottom, {0.0f, 16.0f}, {size.x - 32.0f, 0.0f});

    const LockParts lock = MakeLockParts(root, size, "ClaimLockedOverlay", "READY TO CLAIM", "Claim", "CLAIM",
                                         "UI/Menus/TrackTileUnlock");
    tile.TrophyLockedOverlay = lock.Locked;
    tile.Previous = lock.Previous;
    tile.EarnedTrophy = lock.EarnedTrophy;
    tile.ClaimLockedOverlay = lock.Ready;
    tile.Claim1 = lock.First;
    tile.Claim2 = lock.Second;
    tile.AnimatedTrophy = lock.AnimatedTrophy;
    tile.Animator = lock.Animator;
    tile.ParticlesOrigin = root.GetComponent<engine::RectTransform>();
    // Made while the track screen opens, the tile woke before its fields were set: it waits
    // hidden until its track is given, and subscribes its buttons then.
    root.SetActive(false);
    return tile;
}

// Makes a card whose whole surface is the button, so the Button and its image sit on the root
// itself. The available flag decides what differs: colours, outline, picture and whether a press
// counts.
engine::Button& MenuWidgets::ModeCard(GameObject& parent, const std::string& name, const std::string& title,
                                      const std::string& line, Vector2 offset, bool available) {
    const UIStyle& style = UIKit::Style();
    const Vector2 size{340.0f, 420.0f};
    GameObject& root = Child(parent, name, kCentre, offset, size);
    auto& image = root.AddComponent<engine::Image>();
    image.shape = engine::Image::Shape::RoundedBox;
    image.cornerRadius = style.PanelRadius;
    image.gradient = false;
    // Opaque either way: the menu car on its turntable stands behind the middle of the row.
    image.color = available ? Color{0.10f, 0.11f, 0.16f, 0.97f} : Color{0.07f, 0.07f, 0.09f, 0.97f};
    image.outlineWidth = available ? 3.0f : 1.5f;
    image.outlineColor = available ? style.Accent : style.PanelEdge;
    auto& button = root.AddComponent<engine::Button>();
    button.interactable = available;
    button.colors.disabled.a = 1.0f;  // dimmed, never see-through
    GameObject& art = Child(root, "Art", kTop, {0.0f, -40.0f}, {160.0f, 160.0f});
    if (available) {
        MakeIcon(art, Icon::Trophy, kCentre, {0.0f, 0.0f}, 150.0f);
    } else {
        // A mode still to come is shut: the padlock of the locked category cards, dimmed.
        engine::RawImage& lock = Picture(art, "Padlock", kCentre, {0.0f, 0.0f}, {110.0f, 110.0f});
        lock.texture = MenuSprites::Padlock();
        lock.color = {1.0f, 1.0f, 1.0f, 0.55f};
    }
    UIKit::Label(root, "Title", title, style.TitleSize, kCentre, {0.0f, -50.0f}, {size.x - 40.0f, 56.0f});
    engine::Text& sub = UIKit::Label(root, "Line", line, style.CaptionSize, kCentre, {0.0f, -110.0f},
                                     {size.x - 40.0f, 70.0f});
    sub.wrap = true;
    sub.color = available ? style.TextDim : style.Warning;
    return button;
}

// Takes a UIKit button with an empty caption and fills it with parts of its own: a prefix at the
// left, a coin near the middle and the price at the right. The UnlockButton component sits on the
// same object and is given pointers to them, so it can rewrite them.
Orrindale::Kestova::UnlockButton& MenuWidgets::CarUnlockButton(GameObject& parent, Vector2 anchor,
                                                               Vector2 offset, Vector2 size) {
    const UIStyle& style = UIKit::Style();
    engine::Button& button = UIKit::Button(parent, "UnlockButton", "", true, anchor, offset, size);
    GameObject& root = button.gameObject();
    auto& unlock = root.AddComponent<Orrindale::Kestova::UnlockButton>();
    unlock.Button = &button;
    unlock.Prefix = &Caption(root, "Prefix", "BUY", style.BodySize, {0.0f, 0.5f}, {24.0f, 0.0f},
                             {90.0f, 50.0f}, engine::TextAnchor::MiddleLeft);
    engine::Image& icon = Shape(root, "Icon", engine::Image::Shape::Circle, kCoin, {0.5f, 0.5f},
                                {-20.0f, 0.0f}, {44.0f, 44.0f});
    unlock.Icon = &icon;
    unlock.Label = &Caption(root, "Price", "", style.NumberSize * 0.75f, {1.0f, 0.5f}, {-24.0f, 0.0f},
                            {size.x * 0.5f, 56.0f}, engine::TextAnchor::MiddleRight);
    return unlock;
}

}  // namespace kestova::scenes
