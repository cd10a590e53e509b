/*
 * Builds the screen shown when a race is over: coin balance, results table with a race-graph tab,
 * bonus and exit buttons, next-track bar, trophy popup and two reminder popups. Build is the entry
 * point; it creates the YourScore component early, and helpers write the labels and buttons they
 * make into its fields. The popups hang on the canvas beside the screen, not in it, so each can be
 * shown or hidden alone. Table has to run before Tabs, which finds the table's parts by name.
 * Objects that start hidden are switched off after they are filled.
 */
#include "scenes/track/ResultsScreen.h"

#include <string>

#include "core/events/IntGameEvent.h"
#include "core/events/TrophyEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "meta/Loading.h"
#include "meta/results/Balance.h"
#include "meta/results/BonusCoinsButton.h"
#include "meta/results/CoinParticle.h"
#include "meta/results/CoinParticles.h"
#include "meta/results/CurrencyParticles.h"
#include "meta/results/RaceFinishedRoutine.h"
#include "meta/results/RaceGraphView.h"
#include "meta/results/ScoreWaiting.h"
#include "meta/results/TrophyPopup.h"
#include "meta/results/YourScore.h"
#include "race/BonusCoins.h"
#include "race/DriftController.h"
#include "race/EarnedCoinsCoeficients.h"
#include "race/RaceGraphRecorder.h"
#include "race/hud/GameDriftPanelUI.h"
#include "race/hud/HudStyle.h"
#include "race/hud/HudWidgets.h"
#include "ui/base/RollingNumber.h"
#include "ui/base/StringFormat.h"
#include "ui/menus/ForceUnlockTrack.h"
#include "ui/menus/ForceUnlockTrackConfig.h"
#include "ui/menus/MenuSprites.h"
#include "ui/menus/NextTrackIndicator.h"
#include "ui/menus/RemindUnlock.h"

namespace kestova::scenes {

namespace {

namespace K = Orrindale::Kestova;
using engine::GameObject;
using engine::Image;
using engine::TextAnchor;
using engine::Vector2;
using S = HudStyle;

constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kLeft{0.0f, 0.5f};
constexpr Vector2 kRight{1.0f, 0.5f};
constexpr engine::Color kCoin{1.0f, 0.80f, 0.22f, 1.0f};

// The zero size is only a start: StretchToParent then ties the object to its parent's edges, so it
// follows the canvas at any resolution. Screens, popups and particle layers are made this way.
GameObject& FullScreen(GameObject& parent, const std::string& name) {
    GameObject& object = HudWidgets::Empty(parent, name, kCentre, {0.0f, 0.0f}, {0.0f, 0.0f});
    object.GetComponent<engine::RectTransform>()->StretchToParent();
    return object;
}

// Makes a centre-anchored button from a HUD panel, a Button component and a caption. When label is
// given, it receives the caption's text for callers that need it; otherwise the caption can still
// be found by its object name, as Tabs does.
engine::Button& Button(GameObject& parent, const std::string& name, const std::string& caption, Vector2 at,
                       Vector2 size, bool accent, engine::Text** label = nullptr) {
    Image& face = HudWidgets::Panel(parent, name, kCentre, at, size);
    face.raycastTarget = true;
    // The button's colours are tints over the face, so the face must be white or they would come
    // out darker than written.
    face.color = engine::Color::White();
    auto& button = face.gameObject().AddComponent<engine::Button>();
    button.colors.normal = accent ? S::kAccent : engine::Color{0.12f, 0.13f, 0.16f, 0.94f};
    // Highlighted and selected match normal, so a button doesn't keep another look after a tap or
    // under a resting pointer; pressing is what changes it.
    button.colors.highlighted = button.colors.normal;
    button.colors.selected = button.colors.normal;
    button.colors.pressed =
        accent ? engine::Color{0.80f, 0.46f, 0.08f, 1.0f} : engine::Color{0.2f, 0.2f, 0.24f, 1.0f};
    face.outlineColor = accent ? engine::Color{1.0f, 1.0f, 1.0f, 0.6f} : S::kPanelEdge;
    engine::Text& text = HudWidgets::Label(face.gameObject(), "Caption", caption, kCentre, {0.0f, 0.0f},
                                           {size.x - 20.0f, 50.0f}, S::kNumberSmall);
    if (label != nullptr) *label = &text;
    return button;
}

// A coin: a gold disc with a darker rim, anchored at the flight's bottom-left corner.
GameObject& CoinTemplate(GameObject& flight) {
    Image& coin = HudWidgets::Shape(flight, "Coin", {0.0f, 0.0f}, {0.0f, 0.0f}, {34.0f, 34.0f},
                                    Image::Shape::Circle, kCoin);
    coin.outlineWidth = 3.0f;
    coin.outlineColor = {0.75f, 0.52f, 0.08f, 1.0f};
    // The anchor stays in the corner but the pivot moves to the middle, so a position set on the
    // coin is where its centre goes.
    coin.gameObject().GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
    auto& particle = coin.gameObject().AddComponent<K::CoinParticle>();
    particle.Image = &coin;
    coin.gameObject().SetActive(false);
    return coin.gameObject();
}

// Makes a full-screen layer for flying coins, with the hidden template as its child. The layer
// covers its parent, so coins can travel between any two points on it; the screen and the trophy
// popup have one each.
K::CoinParticles& Flight(GameObject& parent, const std::string& name) {
    GameObject& object = FullScreen(parent, name);
    auto& flight = object.AddComponent<K::CoinParticles>();
    flight.Template = CoinTemplate(object).GetComponent<K::CoinParticle>();
    return flight;
}

// The header's coin balance: a coin, the amount beside it.
K::Coins& CoinBalance(GameObject& parent, engine::RectTransform*& icon) {
    Image& panel = HudWidgets::Panel(parent, "Coins", kTopLeft, {S::kMargin, -S::kMargin}, {300.0f, 72.0f});
    Image& coin = HudWidgets::Shape(panel.gameObject(), "Icon", kLeft, {18.0f, 0.0f}, {44.0f, 44.0f},
                                    Image::Shape::Circle, kCoin);
    coin.outlineWidth = 3.0f;
    coin.outlineColor = {0.75f, 0.52f, 0.08f, 1.0f};
    // Handed back through icon and also used as the particles' target, so flying coins land on the
    // coin picture and not on the number.
    icon = coin.gameObject().GetComponent<engine::RectTransform>();
    engine::Text& amount = HudWidgets::Label(panel.gameObject(), "Amount", "0", kLeft, {76.0f, 0.0f},
                                             {210.0f, 56.0f}, S::kNumberSmall, TextAnchor::MiddleLeft);
    auto& balance = panel.gameObject().AddComponent<K::Coins>();
    balance.Amount = &amount;
    auto& rolling = panel.gameObject().AddComponent<K::RollingNumber>();
    rolling.Display = &amount;
    balance.Rolling = &rolling;
    balance.ParticlesTarget = icon;
    return balance;
}

// One line of the table. The value and coins members point at fields of YourScore, so the loop in
// Table can create a label and store it in the right field without a case per row.
struct Row {
    const char* name;
    const char* label;
    engine::Ref<engine::Text>* value;
    engine::Ref<engine::Text>* coins;
};

// The table: a row per part of the coins, then the score and the total coins.
engine::RectTransform* Table(GameObject& panel, K::YourScore& screen) {
    // Besides filling YourScore's fields, the function returns the rectangle of the total coins,
    // which Build stores as the place coins fly from. Tabs looks up the object names Container and
    // Totals; renaming them here would leave the tabs with nothing to switch.
    HudWidgets::Label(panel, "Title", "RESULTS", kTop, {0.0f, -14.0f}, {700.0f, 56.0f}, S::kNumberMedium);
    GameObject& container = HudWidgets::Empty(panel, "Container", kTop, {0.0f, -78.0f}, {700.0f, 300.0f});
    screen.Container = &container;
    const Row rows[] = {
        {"Drift", "DRIFT", &screen.DriftScore, &screen.DriftScoreCoins},
        {"Close Overtakes", "CLOSE OVERTAKES", &screen.CloseOvertakesCount, &screen.CloseOvertakesCoins},
        {"Distance", "DISTANCE", &screen.DistancePercents, &screen.DistanceCoins},
        {"Car Multiplier", "CAR", &screen.CarMultiplier, &screen.CarMultiplierCoins},
        {"Track Multiplier", "TRACK", &screen.TrackMultiplier, &screen.TrackMultiplierCoins},
    };
    // Rows go down by 56, each 52 high with 4 between: 0, -56, -112, -168 and -224. The last ends
    // at -276, within the container's 300; a sixth would end at -332 and run into the totals.
    float y = 0.0f;
    for (const Row& row : rows) {
        GameObject& line = HudWidgets::Empty(container, row.name, kTop, {0.0f, y}, {700.0f, 52.0f});
        engine::Text& label = HudWidgets::Label(line, "Label", row.label, kLeft, {20.0f, 0.0f},
                                                {300.0f, 48.0f}, S::kTextSmall, TextAnchor::MiddleLeft);
        label.color = S::kLabel;
        *row.value = &HudWidgets::Label(line, "Value", "", kCentre, {40.0f, 0.0f}, {220.0f, 48.0f},
                                        S::kTextMedium, TextAnchor::MiddleRight);
        engine::Text& coins = HudWidgets::Label(line, "Coins", "", kRight, {-20.0f, 0.0f}, {180.0f, 48.0f},
                                                S::kTextMedium, TextAnchor::MiddleRight);
        coins.color = kCoin;
        *row.coins = &coins;
        y -= 56.0f;
    }

    // Score and total coins, counted up by the table's animation.
    GameObject& totals = HudWidgets::Empty(panel, "Totals", kTop, {0.0f, -372.0f}, {700.0f, 70.0f});
    engine::Text& scoreCaption = HudWidgets::Label(totals, "Score Caption", "SCORE", kLeft, {20.0f, 0.0f},
                                                   {120.0f, 48.0f}, S::kTextSmall, TextAnchor::MiddleLeft);
    scoreCaption.color = S::kLabel;
    engine::Text& score = HudWidgets::Label(totals, "Score", "0", kLeft, {130.0f, 0.0f}, {220.0f, 64.0f},
                                            S::kNumberMedium, TextAnchor::MiddleLeft);
    // The rolling number sits on the same object as the text it writes. The screen gets the
    // roller, not the text, so the figure is set through it and can count up.
    auto& scoreRoll = score.gameObject().AddComponent<K::RollingNumber>();
    scoreRoll.Display = &score;
    screen.Score = &scoreRoll;
    engine::Text& coins = HudWidgets::Label(totals, "Total Coins", "0", kRight, {-20.0f, 0.0f},
                                            {260.0f, 64.0f}, S::kNumberMedium, TextAnchor::MiddleRight);
    coins.color = kCoin;
    auto& coinsRoll = coins.gameObject().AddComponent<K::RollingNumber>();
    coinsRoll.Display = &coins;
    screen.TotalCoins = &coinsRoll;
    return coins.gameObject().GetComponent<engine::RectTransform>();
}

// The race graph beside the table, and the two tabs that switch between them.
void Tabs(GameObject& panel) {
    // Either part may be missing, in which case its pointer is null and the tabs skip it.
    GameObject* table =
        panel.transform().Find("Container") ? &panel.transform().Find("Container")->gameObject() : nullptr;
    GameObject* totals =
        panel.transform().Find("Totals") ? &panel.transform().Find("Totals")->gameObject() : nullptr;
    GameObject& graph = HudWidgets::Empty(panel, "Graph", kTop, {0.0f, -84.0f}, {700.0f, 340.0f});
    GameObject& plot = HudWidgets::Empty(graph, "Plot", kTop, {0.0f, -40.0f}, {660.0f, 230.0f});
    Image& axis = HudWidgets::Shape(plot, "Axis", {0.5f, 0.0f}, {0.0f, -2.0f}, {660.0f, 2.0f},
                                    Image::Shape::Box, S::kLabel);
    (void)axis;
    auto& view = graph.AddComponent<K::RaceGraphView>();
    view.Plot = plot.GetComponent<engine::RectTransform>();
    // Looked up once, while the screen is being built, so the recorder must already be in the
    // scene; with none the view gets no source.
    view.Source = engine::Engine::Current().FindObjectOfType<RaceGraphRecorder>();
    view.Scale = &HudWidgets::Label(graph, "Scale", "", kTop, {0.0f, 0.0f}, {660.0f, 32.0f}, S::kTextSmall);
    view.Scale->color = S::kLabel;
    view.Note = &HudWidgets::Label(graph, "Note", "THE RACE ENDED AT THE START", kCentre, {0.0f, 20.0f},
                                   {660.0f, 40.0f}, S::kTextMedium);
    view.Note->gameObject().SetActive(false);
    // The legend under the plot.
    struct Key {
        const char* name;
        engine::Color color;
    };
    const Key keys[] = {{"SPEED", {0.35f, 0.62f, 1.0f, 1.0f}},
                        {"DRIFT", {1.0f, 0.58f, 0.10f, 1.0f}},
                        {"MULTIPLIER", {1.0f, 0.90f, 0.25f, 1.0f}},
                        {"CRASH", {0.90f, 0.16f, 0.14f, 1.0f}},
                        {"CLOSE", {0.35f, 0.86f, 0.42f, 1.0f}}};
    // Each key as wide as its word.
    float total = 0.0f;
    // Widths are estimated at 14 units a letter plus 44 for the colour box and the gap. SPEED,
    // DRIFT, CRASH and CLOSE take 114 each and MULTIPLIER 184, 640 in all, so the legend runs from
    // -320 to 320, inside the plot's 660.
    for (const Key& key : keys)
        total += 44.0f + 14.0f * static_cast<float>(std::string_view(key.name).size());
    float at = -total * 0.5f;
    for (const Key& key : keys) {
        HudWidgets::Shape(graph, key.name, {0.5f, 0.0f}, {at, 14.0f}, {14.0f, 14.0f}, Image::Shape::Box,
                          key.color);
        // The label is 120 wide and centred 70 to the right of the box, so its left-aligned word
        // begins 10 units from the box's centre, 3 past its edge.
        HudWidgets::Label(graph, key.name, key.name, {0.5f, 0.0f}, {at + 70.0f, 8.0f}, {120.0f, 28.0f},
                          S::kTextSmall, TextAnchor::MiddleLeft)
            .color = S::kLabel;
        // The same width as in the sum above; if the two formulas differ, the legend is no longer
        // centred.
        at += 44.0f + 14.0f * static_cast<float>(std::string_view(key.name).size());
    }
    graph.SetActive(false);

    GameObject& tabs = HudWidgets::Empty(panel, "Tabs", kTop, {0.0f, -10.0f}, {740.0f, 64.0f});
    // The tab row is 740 wide: this button covers -365 to -185 and the other 165 to 365, leaving
    // the middle free for the RESULTS title at the same height.
    engine::Button& showTable = Button(tabs, "Table", "TABLE", {-275.0f, 0.0f}, {180.0f, 64.0f}, false);
    engine::Button& showGraph =
        Button(tabs, "RaceGraph", "RACE GRAPH", {265.0f, 0.0f}, {200.0f, 64.0f}, false);
    for (engine::Button* b : {&showTable, &showGraph})
        if (auto* caption = b->gameObject().transform().Find("Caption"))
            caption->gameObject().GetComponent<engine::Text>()->fontSize = S::kTextMedium;
    // The listeners run long after this function has returned, so they hold Refs by value and not
    // the local pointers, and test each before use.
    engine::Ref<GameObject> tableRef(table), totalsRef(totals), graphRef(&graph);
    // One flag drives all three objects, so a press can't leave table and graph shown together.
    const auto show = [tableRef, totalsRef, graphRef](bool table) {
        if (tableRef) tableRef->SetActive(table);
        if (totalsRef) totalsRef->SetActive(table);
        if (graphRef) graphRef->SetActive(!table);
    };
    showTable.onClick.AddListener(&tabs, "ShowTable", [show] { show(true); });
    showGraph.onClick.AddListener(&tabs, "ShowGraph", [show] { show(false); });
}

// Builds the popup for a won trophy, with its reward, a coin balance of its own and the COLLECT
// button. It is returned hidden, for Build to pass to the pacing routine.
K::TrophyPopup& TrophyPopup(GameObject& canvas) {
    GameObject& root = FullScreen(canvas, "TrophyPopup");
    auto& dim = root.AddComponent<Image>();
    dim.color = {0.0f, 0.0f, 0.0f, 0.6f};
    // The backdrop takes presses, so the screen behind can't be used while the popup is open.
    dim.raycastTarget = true;
    auto& popup = root.AddComponent<K::TrophyPopup>();

    Image& panel = HudWidgets::Panel(root, "Panel", kCentre, {0.0f, 40.0f}, {560.0f, 420.0f});
    panel.color = {0.04f, 0.05f, 0.07f, 0.92f};
    GameObject& p = panel.gameObject();
    Image& trophy = HudWidgets::Shape(p, "Trophy", kTop, {0.0f, -30.0f}, {120.0f, 120.0f},
                                      Image::Shape::Circle, popup.Gold);
    trophy.outlineWidth = 4.0f;
    trophy.outlineColor = {1.0f, 1.0f, 1.0f, 0.7f};
    popup.Trophy = &trophy;
    popup.Name =
        &HudWidgets::Label(p, "Name", "{0} TROPHY", kTop, {0.0f, -160.0f}, {520.0f, 56.0f}, S::kNumberMedium);
    engine::Text& reward =
        HudWidgets::Label(p, "Reward", "0", kTop, {0.0f, -222.0f}, {520.0f, 56.0f}, S::kNumberMedium);
    reward.color = kCoin;
    popup.Reward = &reward;
    // The coins' flight starts at the reward and ends at Target, the coin of the popup's own
    // balance set below.
    popup.Origin = reward.gameObject().GetComponent<engine::RectTransform>();

    // The popup's own balance under the reward.
    GameObject& balance = HudWidgets::Empty(p, "Balance", kTop, {0.0f, -300.0f}, {320.0f, 60.0f});
    Image& icon =
        HudWidgets::Shape(balance, "Icon", kLeft, {10.0f, 0.0f}, {40.0f, 40.0f}, Image::Shape::Circle, kCoin);
    icon.outlineWidth = 3.0f;
    icon.outlineColor = {0.75f, 0.52f, 0.08f, 1.0f};
    popup.Target = icon.gameObject().GetComponent<engine::RectTransform>();
    engine::Text& amount = HudWidgets::Label(balance, "Amount", "0", kLeft, {64.0f, 0.0f}, {250.0f, 52.0f},
                                             S::kNumberSmall, TextAnchor::MiddleLeft);
    auto& rolling = amount.gameObject().AddComponent<K::RollingNumber>();
    rolling.Display = &amount;
    popup.Balance = &rolling;

    // A child of the root, since it lies outside the panel: the panel's foot is at 40 - 210 = -170
    // and the button reaches from -190 to -310.
    engine::Button& button = Button(root, "Button", "COLLECT", {0.0f, -250.0f}, {360.0f, 120.0f}, true);
    popup.Button = &button;
    popup.Particles = &Flight(root, "Particles");
    root.SetActive(false);
    return popup;
}

// How far the next unlock is, over the table between the coins and the pause button: the next track's (or
// category's) name on a full green bar once it can be unlocked, else an empty bar with the trophy still
// needed and where.
void NextTrack(GameObject& root) {
    // Lives under the YourScore object, so it is shown and hidden with the screen. Two states
    // share the upper right corner: the unlockable name, or the trophy cup with the required text
    // beside it. The parts sit in holders of their own, so a state can be switched without
    // touching its text or picture.
    Image& panel = HudWidgets::Panel(root, "NextTrackIndicator", kTop, {0.0f, -S::kMargin}, {560.0f, 72.0f});
    GameObject& object = panel.gameObject();
    auto& indicator = object.AddComponent<K::NextTrackIndicator>();
    engine::Text& title = HudWidgets::Label(object, "Title", "NEXT TRACK", kTopLeft, {18.0f, -4.0f},
                                            {220.0f, 34.0f}, S::kTextSmall, TextAnchor::MiddleLeft);
    title.color = S::kLabel;
    indicator.Title = &title;

    GameObject& unlockable =
        HudWidgets::Empty(object, "UnlockableHolder", {1.0f, 1.0f}, {-18.0f, -4.0f}, {300.0f, 34.0f});
    indicator.UnlockableHolder = &unlockable;
    indicator.Unlockable = &HudWidgets::Label(unlockable, "Unlockable", "", kCentre, {0.0f, 0.0f},
                                              {300.0f, 34.0f}, S::kTextSmall, TextAnchor::MiddleRight);

    GameObject& trophy =
        HudWidgets::Empty(object, "MissingTrophyHolder", {1.0f, 1.0f}, {-14.0f, -4.0f}, {34.0f, 34.0f});
    indicator.MissingTrophyHolder = &trophy;
    auto& cup = trophy.AddComponent<engine::RawImage>();
    cup.raycastTarget = false;
    indicator.TrophyIcon = &cup;
    indicator.Bronze = K::MenuSprites::TrophyCup(K::Trophy::Bronze);
    indicator.Silver = K::MenuSprites::TrophyCup(K::Trophy::Silver);
    indicator.Gold = K::MenuSprites::TrophyCup(K::Trophy::Gold);
    GameObject& required =
        HudWidgets::Empty(object, "RequiredHolder", {1.0f, 1.0f}, {-54.0f, -4.0f}, {300.0f, 34.0f});
    indicator.RequiredHolder = &required;
    indicator.Required = &HudWidgets::Label(required, "Required", "", kCentre, {0.0f, 0.0f}, {300.0f, 34.0f},
                                            S::kTextSmall, TextAnchor::MiddleRight);

    // The bar: a dim track, its fill following the slider's value, a dot at either end.
    Image& track = HudWidgets::Shape(object, "Slider", {0.5f, 0.0f}, {0.0f, 12.0f}, {520.0f, 14.0f},
                                     Image::Shape::RoundedBox, {1.0f, 1.0f, 1.0f, 0.14f});
    track.cornerRadius = 7.0f;
    // Zero size is again only a start: the fill is stretched over the track, and the slider then
    // limits it to the part given by its value.
    Image& fill = HudWidgets::Shape(track.gameObject(), "Fill", kLeft, {0.0f, 0.0f}, {0.0f, 0.0f},
                                    Image::Shape::RoundedBox, {1.0f, 1.0f, 1.0f, 0.35f});
    fill.cornerRadius = 7.0f;
    engine::RectTransform& fillRect = *fill.gameObject().GetComponent<engine::RectTransform>();
    fillRect.StretchToParent();
    indicator.Fill = &fill;
    auto& slider = track.gameObject().AddComponent<engine::Slider>();
    // The slider only displays progress; without this a player could drag it.
    slider.interactable = false;
    slider.fillRect = &fillRect;
    indicator.Slider = &slider;
    indicator.StartCircle =
        &HudWidgets::Shape(track.gameObject(), "StartCircle", kLeft, {-4.0f, 0.0f}, {22.0f, 22.0f},
                           Image::Shape::Circle, {1.0f, 1.0f, 1.0f, 0.5f});
    indicator.EndCircle = &HudWidgets::Shape(track.gameObject(), "EndCircle", kRight, {4.0f, 0.0f},
                                             {22.0f, 22.0f}, Image::Shape::Circle, {1.0f, 1.0f, 1.0f, 0.5f});
}

// The two popups a restart may show instead of racing again: the reminder of an unlock waiting in
// the menus, and the push to the track the career wants the player on next.
void Reminders(GameObject& canvas, K::YourScore& screen) {
    // Both popups are built the same way: backdrop, panel, component and buttons, then hidden and
    // offered to the screen as a pair of functions.
    GameObject& remind = FullScreen(canvas, "RemindUnlock");
    remind.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.6f};
    Image& panel = HudWidgets::Panel(remind, "Panel", kCentre, {0.0f, 0.0f}, {640.0f, 520.0f});
    panel.color = {0.04f, 0.05f, 0.07f, 0.95f};
    HudWidgets::Label(panel.gameObject(), "Title", "READY TO UNLOCK", kCentre, {0.0f, 210.0f},
                      {600.0f, 56.0f}, S::kNumberSmall, TextAnchor::MiddleCenter);
    GameObject& picture =
        HudWidgets::Empty(panel.gameObject(), "Thumbnail", kCentre, {0.0f, 40.0f}, {480.0f, 270.0f});
    auto& thumbnail = picture.AddComponent<engine::RawImage>();
    thumbnail.raycastTarget = false;
    auto& reminder = remind.AddComponent<K::RemindUnlock>();
    reminder.Thumbnail = &thumbnail;
    reminder.Unlock =
        &Button(panel.gameObject(), "Unlock", "UNLOCK", {150.0f, -180.0f}, {280.0f, 120.0f}, true);
    reminder.Close =
        &Button(panel.gameObject(), "Close", "RACE AGAIN", {-150.0f, -180.0f}, {280.0f, 120.0f}, false);
    remind.SetActive(false);
    engine::Ref<K::RemindUnlock> reminderRef(&reminder);
    // The screen gets a question and an action instead of the popup itself: whether the reminder
    // is ready, and how to open it. The Ref is captured by value and tested, so a popup that is
    // gone counts as not ready and opening it does nothing.
    screen.RemindUnlock = {[reminderRef] { return reminderRef && reminderRef->IsReady(); },
                           [reminderRef] {
                               if (reminderRef) reminderRef->Open();
                           }};

    GameObject& force = FullScreen(canvas, "ForceUnlockTrack");
    force.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.6f};
    Image& forcePanel = HudWidgets::Panel(force, "Panel", kCentre, {0.0f, 0.0f}, {640.0f, 360.0f});
    forcePanel.color = {0.04f, 0.05f, 0.07f, 0.95f};
    auto& push = force.AddComponent<K::ForceUnlockTrack>();
    // Without the config asset Track keeps its default. The track has to be set before name is
    // worked out, as the label is written once here; with no track the popup's middle line is left
    // empty.
    if (const auto* config =
            engine::Resources::Load<K::ForceUnlockTrackConfig>(K::ForceUnlockTrackConfig::kAssetPath))
        push.Track = config->Track.get();
    const std::string name = push.Track != nullptr ? K::StringFormat::Upper(push.Track->Name) : std::string();
    HudWidgets::Label(forcePanel.gameObject(), "Title", "A NEW TRACK IS WAITING", kCentre, {0.0f, 110.0f},
                      {600.0f, 56.0f}, S::kNumberSmall, TextAnchor::MiddleCenter);
    HudWidgets::Label(forcePanel.gameObject(), "Track", name, kCentre, {0.0f, 30.0f}, {600.0f, 56.0f},
                      S::kNumberSmall, TextAnchor::MiddleCenter);
    push.Continue =
        &Button(forcePanel.gameObject(), "Continue", "CLAIM IT", {0.0f, -100.0f}, {320.0f, 120.0f}, true);
    force.SetActive(false);
    engine::Ref<K::ForceUnlockTrack> pushRef(&push);
    screen.ForceUnlock = {[pushRef] { return pushRef && pushRef->IsReady(); },
                          [pushRef] {
                              if (pushRef) pushRef->Show();
                          }};
}

}  // namespace

// Assembles the screen, links its components with each other and with the HUD, and returns the two
// that callers need. The HUD must have been built before, as its drift panel is told about this
// screen at the end; with no drift panel that link is skipped.
ResultsScreen::Parts ResultsScreen::Build(RaceHud::Parts& hud) {
    K::ScoreWaiting::Register();
    Parts parts;
    GameObject& canvas = HudWidgets::Canvas(kObjectName, 40);
    // Kept on the canvas, which stays active; on the YourScore object it would be switched off
    // with the screen at the end of this function.
    auto& pacing = canvas.AddComponent<K::RaceFinishedRoutine>();

    // The screen: the whole canvas, dimming the road behind the table.
    GameObject& root = FullScreen(canvas, "YourScore");
    auto& dim = root.AddComponent<Image>();
    dim.color = {0.0f, 0.0f, 0.0f, 0.45f};
    dim.raycastTarget = true;
    // Unscaled time keeps the table's animation running even when the game's time scale is zero.
    // The controller is set further down, when the table, the bonus and the particles exist.
    auto& animator = root.AddComponent<engine::Animator>();
    animator.updateMode = engine::Animator::UpdateMode::UnscaledTime;
    auto& screen = root.AddComponent<K::YourScore>();
    screen.Animator = &animator;

    engine::RectTransform* coinIcon = nullptr;
    K::Coins& coins = CoinBalance(root, coinIcon);

    Image& panel = HudWidgets::Panel(root, "Panel", kCentre, {0.0f, 40.0f}, {760.0f, 440.0f});
    panel.color = {0.04f, 0.05f, 0.07f, 0.9f};
    // Lets one alpha value fade the panel with all it contains.
    panel.gameObject().AddComponent<engine::CanvasGroup>();
    screen.TotalCoinsOrigin = Table(panel.gameObject(), screen);
    Tabs(panel.gameObject());

    // The bonus: its amount on the button's left, the advert button.
    GameObject& bonusLine = HudWidgets::Empty(root, "Bonus", kCentre, {-190.0f, -238.0f}, {360.0f, 100.0f});
    // Caption and amount end at -370 + 340 = -30, 30 units left of the advert button; right
    // alignment keeps them beside it however short they are.
    engine::Text& bonusCaption = HudWidgets::Label(bonusLine, "Caption", "BONUS", kLeft, {0.0f, 24.0f},
                                                   {340.0f, 36.0f}, S::kTextSmall, TextAnchor::MiddleRight);
    bonusCaption.color = S::kLabel;
    engine::Text& bonusAmount = HudWidgets::Label(bonusLine, "Amount", "0", kLeft, {0.0f, -18.0f},
                                                  {340.0f, 56.0f}, S::kNumberMedium, TextAnchor::MiddleRight);
    bonusAmount.color = kCoin;
    auto& bonusRoll = bonusAmount.gameObject().AddComponent<K::RollingNumber>();
    bonusRoll.Display = &bonusAmount;
    screen.BonusCoinsAmount = &bonusRoll;
    screen.BonusCoinsOrigin = bonusAmount.gameObject().GetComponent<engine::RectTransform>();

    // Filled by the Button call through its last argument, because the look component needs the
    // caption as well as the button.
    engine::Text* bonusLabel = nullptr;
    engine::Button& bonus =
        Button(root, "BonusCoins", "WATCH AD", {120.0f, -238.0f}, {240.0f, 120.0f}, true, &bonusLabel);
    // Starts unpressable, so no advert can be asked for until other code switches the button on.
    bonus.interactable = false;
    auto& look = bonus.gameObject().AddComponent<K::BonusCoinsButton>();
    look.Button = &bonus;
    look.Label = bonusLabel;
    look.Content = {bonusLabel};
    look.Config = engine::Resources::Load<::BonusCoins>(::BonusCoins::kAssetPath);
    screen.BonusCoins = &bonus;
    screen.Restart = &Button(root, "Restart", "RACE AGAIN", {-400.0f, -238.0f}, {240.0f, 120.0f}, false);
    screen.Exit = &Button(root, "Exit", "EXIT", {390.0f, -238.0f}, {240.0f, 120.0f}, false);

    // The coins of the table fly to the header's balance.
    auto& toHeader = root.AddComponent<K::CurrencyParticles>();
    // Ties the table to the header: the balance supplies the landing point, the layer made here
    // carries the coins.
    toHeader.Balance = &coins;
    toHeader.Particles = &Flight(root, "Particles");
    screen.Particles = &toHeader;

    screen.Coeficients = engine::Resources::Load<EarnedCoinsCoeficients>(EarnedCoinsCoeficients::kAssetPath);
    screen.OnCoins = engine::Resources::Load<K::Events::IntGameEvent>("Events/OnCoins");
    screen.OnTrophyEarned = engine::Resources::Load<K::Events::TrophyEvent>("Events/OnTrophyEarned");
    screen.MainMenuScene = "MainMenu";
    screen.LoadScene = [](const std::string& scene) { K::Loading::LoadScene(scene); };
    animator.SetController(engine::Resources::Load<engine::AnimatorController>("UI/Results/Table"));

    NextTrack(root);
    // Added to the canvas after the screen, so these popups lie over it and don't depend on it
    // being active.
    Reminders(canvas, screen);
    K::TrophyPopup& popup = TrophyPopup(canvas);
    // The links run both ways: the routine reaches the screen and the popup, and the screen
    // reaches the routine.
    pacing.Score = &screen;
    pacing.Trophy = &popup;
    screen.RaceFinished = &pacing;

    // Hidden from the start (its Init hides it too, but only at the HUD's first frame).
    root.SetActive(false);
    // This screen is the HUD's results screen.
    if (hud.DriftPanel) hud.DriftPanel->EndGameStatistics = &screen;
    parts.Score = &screen;
    parts.Trophy = &popup;
    return parts;
}

}  // namespace kestova::scenes
