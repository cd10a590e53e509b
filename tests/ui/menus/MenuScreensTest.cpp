// The career's screens on a small career built in code: two categories of three tracks, two car
// tiers, three cars. The screens are wired by hand with the widgets their code reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "car/WorldLoading.h"
#include "car/definition/DataCarPreset.h"
#include "core/balance/RegimeSettings.h"
#include "core/events/SelectCarGameEvent.h"
#include "core/events/TrackCategoryEvent.h"
#include "core/listeners/TrackCategoryListener.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/unlocks/CarTier.h"
#include "meta/unlocks/CategoryTier.h"
#include "meta/unlocks/TierFilter.h"
#include "meta/unlocks/TrackCategories.h"
#include "meta/unlocks/TrackCategory.h"
#include "meta/unlocks/UnlockButton.h"
#include "road/TrackData.h"
#include "saves/PlayerProfile.h"
#include "saves/Profile.h"
#include "ui/base/WindowsController.h"
#include "ui/menus/CategoryPanelUI.h"
#include "ui/menus/InitMainMenu.h"
#include "ui/menus/ModeMenuUI.h"
#include "ui/menus/SelectCar.h"
#include "ui/menus/SelectCarMenuUI.h"
#include "ui/menus/SelectCategoryMenuUI.h"
#include "ui/menus/SelectTrackMenuUI.h"
#include "ui/menus/TrackPanelUI.h"

using namespace Orrindale::Kestova;
using engine::GameObject;
using Saves::PlayerProfile;

namespace {

// The button gets a child object of its own, so hiding it or checking whether it is active
// concerns this widget and not the whole window.
engine::Button& MakeButton(GameObject& parent, const std::string& name) {
    GameObject& object = GameObject::Create(name);
    object.transform().SetParent(&parent.transform());
    return object.AddComponent<engine::Button>();
}

engine::Text& MakeText(GameObject& parent, const std::string& name) {
    GameObject& object = GameObject::Create(name);
    object.transform().SetParent(&parent.transform());
    return object.AddComponent<engine::Text>();
}

GameObject& MakeChild(GameObject& parent, const std::string& name) {
    GameObject& object = GameObject::Create(name);
    object.transform().SetParent(&parent.transform());
    return object;
}

// A window that counts how often it was opened.
class CountingWindow : public Window {
public:
    int opened = 0;
    void Open() override {
        ++opened;
        gameObject().SetActive(true);
    }
    void Close() override { gameObject().SetActive(false); }
};

// The career every test starts from: category 10 holds tracks 1 to 3 and is free, category 20
// holds tracks 4 to 6 and wants three bronzes from category 10. Pellet (1) and Kite (3) are
// low-tier cars, Rook (5) is a high-tier one. Category 10 allows the low tier and category 20 the
// high tier.
class MenuScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The profile is reached through static functions, so it would carry one test's trophies
        // and unlocks into the next if it were not replaced here.
        PlayerProfile::SetCurrentProfile(Saves::Profile::OfflineProfile());
        // Car presets refer to their tier by this name, so it must equal the string given to car()
        // below. The title is what the screens show, in upper case.
        low.SetName("MenuTestLow");
        low.Title = "Low";
        high.SetName("MenuTestHigh");
        high.Title = "High";
        streetTier.Title = "Street";
        streetTier.AllowedCars.emplace_back(&low);
        proTier.Title = "Pro";
        proTier.AllowedCars.emplace_back(&high);
        // Shared by both calls of fill, so ids run on across the categories: the second one's
        // first track is 4, not 1.
        int id = 1;
        const auto fill = [&](TrackCategory& category, std::uint32_t categoryId) {
            category.Id = categoryId;
            category.Name = "Category " + std::to_string(categoryId);
            for (int i = 0; i < 3; ++i) {
                auto track = std::make_unique<TrackData>();
                track->Id = id;
                track->Name = "Track " + std::to_string(id);
                track->SetName("track_" + std::to_string(id));
                track->Scene = "scene_" + std::to_string(id);
                ++id;
                // The first track of a category has no previous one. The test also keeps back()
                // off the empty vector for track 1 and keeps track 4 from being chained to track
                // 3.
                if (i > 0) track->PreviousTrack.Set(tracks.back().get());
                // The reference is taken before the pointer is moved into the vector. The track
                // itself stays where it is on the heap, also when the vector grows.
                category.Tracks.emplace_back(track.get());
                tracks.push_back(std::move(track));
            }
        };
        fill(first, 10);
        fill(second, 20);
        first.IsFree = true;
        first.Tier.Set(&streetTier);
        Track(first, 0).IsFree = true;
        second.PreviousCategory.Set(&first);
        // All three tracks of the first category need a bronze before the second may be unlocked.
        second.RequiredBronzeTrophies = 3;
        second.Tier.Set(&proTier);
        table.Categories = {engine::AssetReference<TrackCategory>(&first),
                            engine::AssetReference<TrackCategory>(&second)};
        // The table is replaced for the whole program, not for this fixture alone, so TearDown has
        // to undo it.
        TrackCategories::Override(&table);

        const auto car = [&](Data::CarPreset& preset, int carId, const char* caption, const char* tier,
                             const char* kind) {
            preset.m_Id = carId;
            preset.m_CarCaption = caption;
            preset.Tier = tier;
            preset.Unlock.Kind = kind;
            preset.Unlock.Cost = 100;
            // The order of the car() calls is the pager's order: Pellet at index 0, Kite at 1,
            // Rook at 2.
            regime.m_CarsForThisRegime.emplace_back(&preset);
        };
        car(pellet, 1, "Pellet", "MenuTestLow", "Free");
        car(kite, 3, "Kite", "MenuTestLow", "BuyWithCoins");
        car(rook, 5, "Rook", "MenuTestHigh", "BuyWithCoins");
        cars.SelectedRegime.Set(&regime);
        cars.OnSelectCar.Set(&onSelectCar);
    }
    // The override points at a member of this fixture. TearDown runs before the members are
    // destroyed, so no later code finds a dead table.
    void TearDown() override { TrackCategories::Override(nullptr); }

    static TrackData& Track(const TrackCategory& category, int i) { return *category.Tracks[i].get(); }
    // Adds only the announcement of an unlock. The track or category itself stays locked until a
    // tile's button claims it.
    static void Pending(std::uint32_t id, Saves::ProfileUnlockType type) {
        auto unlock = std::make_unique<Saves::ProfilePendingUnlock>();
        unlock->Id = id;
        unlock->Type = type;
        PlayerProfile::Current().PendingUnlocks.push_back(std::move(unlock));
    }
    // GetTrophies gives a reference into the current profile, so the assignment is stored there
    // directly.
    static void Bronze(const TrackData& track) {
        PlayerProfile::GetTrophies(static_cast<std::uint16_t>(track.Id)).Bronze = true;
    }

    // A track tile with the widgets its refresh and buttons use.
    TrackPanelUI& TrackTile(GameObject& parent) {
        GameObject& root = MakeChild(parent, "Tile");
        root.SetActive(false);  // shown by SetTrack, with its fields set
        root.AddComponent<engine::RectTransform>();
        TrackPanelUI& tile = root.AddComponent<TrackPanelUI>();
        tile.Select = &MakeButton(root, "Select");
        // Claim1 and the earned trophy lie under this overlay and Claim2 under the other one, so a
        // tile switches whole groups by switching the two overlays.
        GameObject& locked = MakeChild(root, "TrophyLockedOverlay");
        tile.TrophyLockedOverlay = &locked;
        tile.Claim1 = &MakeButton(locked, "Claim1");
        tile.ClaimLockedOverlay = &MakeChild(root, "ClaimLockedOverlay");
        tile.Claim2 = &MakeButton(*tile.ClaimLockedOverlay, "Claim2");
        tile.EarnedTrophy = &MakeChild(locked, "EarnedTrophy").AddComponent<engine::RawImage>();
        tile.AnimatedTrophy = &MakeChild(root, "AnimatedTrophy").AddComponent<engine::RawImage>();
        tile.Animator = &root.AddComponent<engine::Animator>();
        tile.Previous = &MakeText(root, "Previous");
        tile.NextScore = &MakeText(root, "NextScore");
        // Three separate textures, though all are one blank pixel: the tests compare pointers to
        // tell which trophy a tile picked.
        tile.BronzeSprite = std::make_shared<engine::Texture2D>(1, 1);
        tile.SilverSprite = std::make_shared<engine::Texture2D>(1, 1);
        tile.GoldSprite = std::make_shared<engine::Texture2D>(1, 1);
        return tile;
    }

    // Unlike TrackTile, this returns a tile already awake. It takes its pending unlock from the
    // profile while waking, so a test must prepare trophies and pending unlocks before the call.
    CategoryPanelUI& CategoryTile(GameObject& parent, TrackCategory& category) {
        GameObject& root = MakeChild(parent, "Tile");
        root.SetActive(false);
        CategoryPanelUI& tile = root.AddComponent<CategoryPanelUI>();
        tile.Category = &category;
        GameObject& locked = MakeChild(root, "TrophyLockedOverlay");
        tile.TrophyLockedOverlay = &locked;
        tile.Unlock1 = &MakeButton(locked, "Unlock1");
        tile.BuyLockedOverlay = &MakeChild(root, "BuyLockedOverlay");
        tile.Unlock2 = &MakeButton(*tile.BuyLockedOverlay, "Unlock2");
        tile.Stats = &MakeChild(root, "Stats");
        tile.SelectButton = &MakeButton(*tile.Stats, "SelectButton");
        tile.Previous = &MakeText(root, "Previous");
        tile.EarnedTrophy = &MakeChild(locked, "EarnedTrophy").AddComponent<engine::RawImage>();
        tile.AnimatedTrophy = &MakeChild(root, "AnimatedTrophy").AddComponent<engine::RawImage>();
        tile.Animator = &root.AddComponent<engine::Animator>();
        tile.Bronze = std::make_shared<engine::Texture2D>(1, 1);
        tile.Silver = std::make_shared<engine::Texture2D>(1, 1);
        tile.Gold = std::make_shared<engine::Texture2D>(1, 1);
        tile.OnUnlockCategory.Set(&onUnlockCategory);
        // Last, since waking runs the first refresh, which reads the category and writes the
        // widgets set above.
        root.SetActive(true);
        return tile;
    }

    engine::Engine engine;
    CarTier low, high;
    CategoryTier streetTier, proTier;
    TrackCategory first, second;
    TrackCategories table;
    // Owns the tracks. The categories and the links between tracks only refer to them, so entries
    // must not be removed while a test runs.
    std::vector<std::unique_ptr<TrackData>> tracks;
    GameBalance::RegimeSettings regime;
    Data::CarPreset pellet, kite, rook;
    Events::SelectCarGameEvent onSelectCar;
    Events::TrackCategoryEvent onSelectCategory, onUnlockCategory;
    SelectCar cars;
};

TEST_F(MenuScreensTest, APendingTrackUnlockIsShownOnceAndItsSecondButtonWorksAtOnce) {
    // Track 2 follows track 1, so this bronze is what makes it eligible.
    Bronze(Track(first, 0));
    Pending(static_cast<std::uint32_t>(Track(first, 1).Id), Saves::ProfileUnlockType::Track);
    GameObject& list = GameObject::Create("List");
    TrackPanelUI& tile = TrackTile(list);
    tile.SetTrack(&Track(first, 1));

    // The unlock is taken out of the profile as the tile shows it, with the trophy lock and the
    // animation; a refresh keeps showing it.
    EXPECT_TRUE(PlayerProfile::Current().PendingUnlocks.empty());
    // The pending entry is gone by now, so the tile must remember by itself that it is showing the
    // unlock, or this refresh would switch it to the plain claim overlay.
    tile.Refresh();
    EXPECT_TRUE(tile.TrophyLockedOverlay->activeSelf());
    EXPECT_FALSE(tile.ClaimLockedOverlay->activeSelf());
    EXPECT_TRUE(tile.Animator->enabled());
    // The trophy stays a black shape until the animation reaches the point that reveals it.
    EXPECT_EQ(tile.EarnedTrophy->color, engine::Color::Black());
    EXPECT_EQ(tile.EarnedTrophy->texture, tile.BronzeSprite);  // the previous track holds bronze
    EXPECT_EQ(tile.Previous->text, "TRACK 1 TO UNLOCK");

    // Called by hand, as no engine step runs in this test. The buttons' interactable state is
    // brought up to date here and not in Refresh.
    tile.FixedUpdate();
    EXPECT_FALSE(tile.Claim1->interactable);  // waits for the animation
    EXPECT_TRUE(tile.Claim2->interactable);
    // The two calls the animation makes on its way, made directly so the test need not play it.
    // The first reveals the trophy, the second releases the button, and the next FixedUpdate
    // applies them.
    tile.SetAnimationTrophy();
    tile.SetAnimationButton();
    tile.FixedUpdate();
    EXPECT_TRUE(tile.Claim1->interactable);
    EXPECT_EQ(tile.EarnedTrophy->color, engine::Color::White());

    // The second button does not wait for the animation and claims the same unlock as the first.
    tile.Claim2->onClick.Invoke();
    EXPECT_TRUE(PlayerProfile::HasUnlockedTrack(static_cast<std::uint16_t>(Track(first, 1).Id)));
    EXPECT_FALSE(tile.TrophyLockedOverlay->activeSelf());
    EXPECT_TRUE(tile.Select->gameObject().activeSelf());
    tile.FixedUpdate();
    EXPECT_FALSE(tile.Claim1->interactable);
    EXPECT_FALSE(tile.Claim2->interactable);
    // A second press in the same frame unlocks nothing more.
    tile.Claim1->onClick.Invoke();
    // Exactly one entry: the two buttons share one claim, and whichever comes second must find it
    // already taken.
    EXPECT_EQ(PlayerProfile::Current().UnlockedTracks.size(), 1u);

    // Shown again later, an eligible track without a pending unlock offers the claim at once.
    PlayerProfile::Current().UnlockedTracks.clear();
    // Waking the tile again makes it work out its state afresh. The bronze on track 1 is still
    // there, so track 2 is eligible although its unlock was cleared.
    tile.gameObject().SetActive(false);
    tile.gameObject().SetActive(true);
    EXPECT_FALSE(tile.TrophyLockedOverlay->activeSelf());
    EXPECT_TRUE(tile.ClaimLockedOverlay->activeSelf());
    EXPECT_FALSE(tile.Animator->enabled());
}

TEST_F(MenuScreensTest, TrackTilesShowTrophiesAndTheNextScore) {
    // The flags are what the profile stores. The next score belongs to the trophy above the
    // highest one held, with a space between thousands: with bronze held, silver's 2000 reads "2
    // 000". The last row holds gold alone, as a profile may.
    struct Case {
        bool bronze, silver, gold;
        std::string next;  // the next trophy's score; empty with gold
    } cases[] = {{false, false, false, "100"},
                 {true, false, false, "2 000"},
                 {true, true, false, "30 000"},
                 {true, true, true, ""},
                 {false, false, true, ""}};
    TrackData& track = Track(first, 0);
    track.BronzeTrophyScore = 100;
    track.SilverTrophyScore = 2000;
    track.GoldTrophyScore = 30000;
    GameObject& list = GameObject::Create("List");
    TrackPanelUI& tile = TrackTile(list);
    // TrackTile leaves these images unset, since the other tests do not look at them.
    tile.Bronze = &MakeChild(list, "B").AddComponent<engine::RawImage>();
    tile.Silver = &MakeChild(list, "S").AddComponent<engine::RawImage>();
    tile.Gold = &MakeChild(list, "G").AddComponent<engine::RawImage>();
    tile.NextIcon = &MakeChild(list, "N").AddComponent<engine::RawImage>();
    for (const Case& c : cases) {
        // A reference into the profile, so the assignment below replaces the stored trophies. It
        // must come before SetTrack, which reads them.
        Saves::ProfileTrophies& held = PlayerProfile::GetTrophies(static_cast<std::uint16_t>(track.Id));
        held = {c.bronze, c.silver, c.gold};
        tile.SetTrack(&track);
        const auto white = [](const engine::Ref<engine::RawImage>& i) {
            return i->color == engine::Color::White();
        };
        // Gold counts as silver and bronze held too.
        EXPECT_EQ(white(tile.Bronze), c.bronze || c.silver || c.gold);
        // Silver lights up for silver or gold but not for bronze alone, so each row tests one step
        // of the ladder.
        EXPECT_EQ(white(tile.Silver), c.silver || c.gold);
        EXPECT_EQ(white(tile.Gold), c.gold);
        EXPECT_EQ(tile.NextScore->gameObject().activeSelf(), !c.gold);
        // With gold the label is hidden, so its text is not checked.
        if (!c.gold) {
            EXPECT_EQ(tile.NextScore->text, c.next);
        }
    }
    EXPECT_EQ(tile.Previous->text, "");  // the first track has no previous one
}

TEST_F(MenuScreensTest, APendingCategoryUnlockPlaysWithTheBronzeWhenThereIsNoPreviousCategory) {
    // The second category's previous category is the first, whose last track holds silver.
    for (int i = 0; i < 3; ++i) Bronze(Track(first, i));
    // The animation shows the best trophy of the previous category's last track. Track 3 holds
    // bronze and silver, so the silver texture is expected, although tracks 1 and 2 have only
    // bronze.
    PlayerProfile::GetTrophies(static_cast<std::uint16_t>(Track(first, 2).Id)).Silver = true;
    Pending(20, Saves::ProfileUnlockType::TrackCategory);
    int announced = 0;
    // Counts only announcements that carry the second category. One for another category would
    // leave the count at 0 and fail the check below.
    onUnlockCategory.AddListener("count", [&](TrackCategory* c) { announced += c == &second; });

    GameObject& list = GameObject::Create("List");
    CategoryPanelUI& tile = CategoryTile(list, second);
    EXPECT_TRUE(PlayerProfile::Current().PendingUnlocks.empty());
    EXPECT_TRUE(tile.TrophyLockedOverlay->activeSelf());
    EXPECT_FALSE(tile.BuyLockedOverlay->activeSelf());
    EXPECT_EQ(tile.EarnedTrophy->texture, tile.Silver);
    EXPECT_EQ(tile.Previous->text, "ALL CATEGORY 10 TRACKS");
    // As with track tiles, the first button waits for the animation and the second works at once.
    tile.FixedUpdate();
    EXPECT_FALSE(tile.Unlock1->interactable);
    EXPECT_TRUE(tile.Unlock2->interactable);
    tile.Unlock2->onClick.Invoke();
    EXPECT_TRUE(PlayerProfile::HasUnlockedTrackCategory(20));
    // One press gives one announcement; a repeated one would make listeners handle the same unlock
    // twice.
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(tile.Stats->activeSelf());

    // A first category: no previous category, an empty requirement, bronze for the animation.
    CategoryPanelUI& firstTile = CategoryTile(list, first);
    EXPECT_EQ(firstTile.Previous->text, "");
    EXPECT_TRUE(firstTile.Stats->activeSelf());  // free: unlocked without an entry
    // Added before the tile is made, because the tile looks for its pending unlock while waking.
    Pending(30, Saves::ProfileUnlockType::TrackCategory);
    // This category is in no table and has no previous one, so there is no last track whose trophy
    // could be shown and the tile falls back to bronze.
    TrackCategory third;
    third.Id = 30;
    third.RequiredBronzeTrophies = 0;
    CategoryPanelUI& thirdTile = CategoryTile(list, third);
    EXPECT_EQ(thirdTile.EarnedTrophy->texture, thirdTile.Bronze);
}

TEST_F(MenuScreensTest, CategoryCountsReadOnlyTracksWithRecords) {
    for (int i = 0; i < 3; ++i) Bronze(Track(first, i));
    PlayerProfile::GetTrophies(static_cast<std::uint16_t>(Track(first, 0).Id)).Gold = true;
    // Only the first two tracks were raced: the third's trophy (a profile edited by hand) counts
    // for nothing here.
    PlayerProfile::FindRecords(1, 1).Coins = 500;
    // The arguments are the track's id and the car's. Track 2 gets results with two cars, so the
    // score has to choose between them.
    PlayerProfile::FindRecords(2, 1).Coins = 700;
    PlayerProfile::FindRecords(2, 3).Coins = 900;
    const CategoryPanelUI::Total total = CategoryPanelUI::Count(first);
    // Tracks 1 and 2 count and track 3 does not, for want of a record. Track 1 holds gold as well
    // and is counted under both trophies.
    EXPECT_EQ(total.Bronze, 2);
    EXPECT_EQ(total.Silver, 0);
    EXPECT_EQ(total.Gold, 1);
    // Track 1 gives 500 and track 2 the larger of 700 and 900, so 1400 in all. Adding every record
    // would give 2100.
    EXPECT_EQ(total.Score, 500u + 900u);  // the best of each track's cars
}

TEST_F(MenuScreensTest, TheModeWindowSubscribesEachButtonOnceHoweverOftenItOpens) {
    GameObject& object = GameObject::Create("ModeWindow");
    object.SetActive(false);
    ModeMenuUI& mode = object.AddComponent<ModeMenuUI>();
    mode.CarrerModeButton = &MakeButton(object, "CarrerModeButton");
    mode.EventModeButton = &MakeButton(object, "EventModeButton");
    mode.PracticeModeButton = &MakeButton(object, "PracticeModeButton");
    // Four rounds of opening and closing, then a fifth opening below. If closing left the
    // listeners in place, each button would have five of them, and one press would run its action
    // five times.
    for (int i = 0; i < 4; ++i) {
        object.SetActive(true);
        object.SetActive(false);
    }
    object.SetActive(true);
    for (const auto& button : {mode.CarrerModeButton, mode.EventModeButton, mode.PracticeModeButton})
        EXPECT_EQ(button->onClick.listenerCount(), 1u);
    object.SetActive(false);
    // Closing takes the listener off again, which is what keeps the count at one however often the
    // window opens.
    EXPECT_EQ(mode.CarrerModeButton->onClick.listenerCount(), 0u);
}

TEST_F(MenuScreensTest, TheCarPagerWrapsBothWaysAndANewProfilesLastCarIsTheFirst) {
    std::vector<std::pair<int, int>> seen;
    onSelectCar.AddListener("seen", [&](::CarPreset* car, int index, int count) {
        // A null car is noted as -1, so a wrong dispatch shows in the comparison instead of
        // crashing the listener.
        seen.emplace_back(car != nullptr ? car->Id() : -1, index);
        EXPECT_EQ(count, 3);
    });
    // LastCarId gives a reference, so a test can set the remembered car by assigning to it.
    PlayerProfile::LastCarId() = 65535;  // a new profile's: matches no car
    cars.LoadLastCar();
    cars.PrevCar();  // one back from the first: the last
    cars.NextCar();
    cars.NextCar();
    PlayerProfile::LastCarId() = 5;
    cars.LoadLastCar();
    // The pairs are car id and index. An unknown last car falls back to index 0, one back wraps to
    // 2, the next wraps to 0 and then goes to 1. Loading with id 5 finds the Rook at index 2, so
    // the id is looked up and not used as an index.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 0}, {5, 2}, {1, 0}, {3, 1}, {5, 2}}));

    // A selection without a regime has no cars. It must report that and stay at no car and index
    // -1, not index into an empty list.
    SelectCar none;
    // Made before the call below, since it has to be in place when the error is logged.
    engine::LogCapture log;
    none.LoadLastCar();
    EXPECT_EQ(none.CurrentCar, nullptr);
    EXPECT_EQ(none.CurrentCarIndex, -1);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "The car selection's regime has no cars to choose from."));
}

// The car screen with the widgets its interface update writes.
struct CarScreen {
    SelectCarMenuUI* menu;
    UnlockButton* unlock;
};

// Builds the car window and leaves it inactive, so each test decides whether the car is chosen
// before the window opens or while it is open. Both orders are used below.
CarScreen MakeCarScreen(SelectCar& cars, Events::SelectCarGameEvent& channel) {
    GameObject& object = GameObject::Create("CarWindow");
    object.SetActive(false);
    auto& menu = object.AddComponent<SelectCarMenuUI>();
    menu.Cars = &cars;
    menu.OnSelectCar.Set(&channel);
    menu.StartGameButton = &MakeButton(object, "StartGameButton");
    menu.StartGameLabel = &MakeText(menu.StartGameButton->gameObject(), "Label");
    menu.PrevCarButton = &MakeButton(object, "PrevCarButton");
    menu.NextCarButton = &MakeButton(object, "NextCarButton");
    menu.CarsPager = &MakeText(object, "CarsPager");
    menu.CarName = &MakeText(object, "CarName");
    menu.TierLabel = &MakeText(object, "TierLabel");
    menu.StartInfo = &MakeChild(object, "StartInfo");
    menu.StartCategoryTier = &MakeText(*menu.StartInfo, "StartCategoryTier");
    menu.StartCarTier = &MakeText(*menu.StartInfo, "StartCarTier");
    menu.UnlockInfo = &MakeChild(object, "UnlockInfo");
    engine::Button& unlockButton = MakeButton(object, "UnlockButton");
    // Sits on the same object as the engine button, so hiding the unlock hides the button and its
    // price together.
    auto& unlock = unlockButton.gameObject().AddComponent<UnlockButton>();
    unlock.Button = &unlockButton;
    unlock.Label = &MakeText(unlockButton.gameObject(), "Price");
    menu.UnlockButton = &unlock;
    menu.TierFilter = &object.AddComponent<TierFilter>();
    return {&menu, &unlock};
}

TEST_F(MenuScreensTest, OpeningOnTheTrackScreenStillTellsTheTierFilter) {
    // A race of the second category steered the menu back to its tracks.
    PlayerProfile::Current().LastCategoryId = 20;
    CarScreen screen = MakeCarScreen(cars, onSelectCar);
    GameObject& tracksObject = GameObject::Create("TrackWindow");
    tracksObject.SetActive(false);
    auto& trackMenu = tracksObject.AddComponent<SelectTrackMenuUI>();
    GameObject& logic = GameObject::Create("Logic");
    // Logic is active, so the listener is on the channel before anything is dispatched. The car
    // window is not, so its callback has to work on a screen that has never been opened.
    auto& listener = logic.AddComponent<EventListeners::TrackCategoryListener>(&onSelectCategory);
    listener.Callbacks.AddPersistent(screen.menu, &SelectCarMenuUI::SetCategory);
    // Added to an active object, yet its fields can still be set below: Start waits for the
    // engine's next step.
    auto& init = logic.AddComponent<InitMainMenu>();
    init.TrackMenu = &trackMenu;
    init.OnSelectCategory.Set(&onSelectCategory);
    engine.Step();

    EXPECT_EQ(trackMenu.Category, &second);
    // The id is used up by the opening. Left in place, it would steer the next visit to the menu
    // to the same category again.
    EXPECT_EQ(PlayerProfile::Current().LastCategoryId, 0u);
    // The listener passed the category to the hidden car window. Without that, opening the window
    // later would let a car of the wrong tier start.
    EXPECT_EQ(screen.menu->TierFilter->Category, &second);

    // The pro tier refuses the low-tier Pellet: LOW TIER, and the tiers named.
    cars.LoadLastCar();
    screen.menu->gameObject().SetActive(true);
    EXPECT_TRUE(screen.menu->StartGameButton->gameObject().activeSelf());  // owned: free
    EXPECT_FALSE(screen.menu->StartGameButton->interactable);
    EXPECT_EQ(screen.menu->StartGameLabel->text, "LOW TIER");
    EXPECT_TRUE(screen.menu->StartInfo->activeSelf());
    EXPECT_EQ(screen.menu->StartCategoryTier->text, "PRO");
    // The tier named is the one the category asks for, not the Pellet's own low tier.
    EXPECT_EQ(screen.menu->StartCarTier->text, "HIGH");
    // The pager counts from one: index 0 of three cars reads 1/3.
    EXPECT_EQ(screen.menu->CarsPager->text, "1/3");
    EXPECT_EQ(screen.menu->CarName->text, "PELLET");

    // An unknown category clears the filter: any car may start.
    PlayerProfile::Current().LastCategoryId = 99;
    // Called by hand to run the opening a second time on the same object, now with an id that
    // matches neither category 10 nor 20.
    init.Start();
    EXPECT_EQ(trackMenu.Category, nullptr);
    EXPECT_EQ(screen.menu->TierFilter->Category, nullptr);
    screen.menu->Refresh();
    EXPECT_TRUE(screen.menu->StartGameButton->interactable);
    EXPECT_EQ(screen.menu->StartGameLabel->text, "START");
    EXPECT_FALSE(screen.menu->StartInfo->activeSelf());
}

TEST_F(MenuScreensTest, TheCarScreenBuysStartsAndNamesACarWithoutACondition) {
    CarScreen screen = MakeCarScreen(cars, onSelectCar);
    screen.menu->gameObject().SetActive(true);
    // The window is already open here, so it has to follow the selection through the channel and
    // not through its opening refresh.
    cars.LoadLastCar();
    cars.NextCar();  // the Kite, 100 coins
    EXPECT_FALSE(screen.menu->StartGameButton->gameObject().activeSelf());
    EXPECT_TRUE(screen.unlock->gameObject().activeSelf());
    // A new profile has no coins, and the Kite costs 100.
    EXPECT_FALSE(screen.unlock->Button->interactable);  // no coins
    PlayerProfile::Coins() = 150;
    screen.menu->Refresh();
    EXPECT_TRUE(screen.unlock->Button->interactable);
    screen.unlock->Button->onClick.Invoke();
    screen.unlock->Button->onClick.Invoke();  // a second tap charges nothing more
    // 150 less one price of 100. The second tap finds the car already owned, and neither a further
    // charge nor a failed purchase changes the balance.
    EXPECT_EQ(PlayerProfile::Coins(), 50u);
    EXPECT_EQ(PlayerProfile::LastCarId(), 3);
    EXPECT_TRUE(screen.menu->StartGameButton->gameObject().activeSelf());
    EXPECT_FALSE(screen.unlock->gameObject().activeSelf());

    // START records the car for the race.
    screen.menu->StartGame();
    // The race reads its car from here, so the car shown must be stored before the menu is left.
    EXPECT_EQ(WorldLoading::Current().PlayerCar, &kite);

    // A car without a condition: the error names it; owned, its start is still offered.
    rook.Unlock.Kind = "";
    // Owned before it is shown: the screen decides between start and unlock while it handles the
    // new selection.
    PlayerProfile::AddUnlockedCar(5);
    engine::LogCapture log;
    cars.NextCar();
    // The searched text begins at the caption, so whatever the message puts before it is not
    // checked.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, " (Rook) is missing an unlock condition."));
    EXPECT_FALSE(screen.unlock->gameObject().activeSelf());
    EXPECT_TRUE(screen.menu->StartGameButton->gameObject().activeSelf());
}

TEST_F(MenuScreensTest, TheTrackScreenMakesATilePerTrackAndCentresTheFocus) {
    GameObject& object = GameObject::Create("TrackWindow");
    object.SetActive(false);
    auto& menu = object.AddComponent<SelectTrackMenuUI>();
    GameObject& content = MakeChild(object, "Content");
    menu.Scrollable = &content;
    int made = 0;
    // Stands in for the tile prefab and counts its uses. It returns an inactive tile, which the
    // menu shows once the tile has its track.
    menu.TileTemplate = [&](GameObject& parent, int) -> TrackPanelUI& {
        ++made;
        return TrackTile(parent);
    };
    // Shares the first two tracks with the first category, so only the number of tiles needed
    // differs on the second opening.
    TrackCategory small;
    small.Id = 5;
    small.Tracks = {first.Tracks[0], first.Tracks[1]};
    menu.Category = &first;
    // A track id, not an index: id 3 is the third track and so the tile at index 2 below.
    PlayerProfile::Current().FocusTrack = 3;
    object.SetActive(true);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(menu.LastCategoryId, 10u);
    // The request is used up by this opening; 0 means that no track is asked for.
    EXPECT_EQ(PlayerProfile::Current().FocusTrack, 0);
    // Asserted, because the next check dereferences it.
    ASSERT_TRUE(menu.FocusTile);
    EXPECT_EQ(&menu.FocusTile->gameObject(), &menu.Tiles[2]->gameObject());
    // The tile is named after the track's object name, not after its displayed name, which would
    // be "Track 1".
    EXPECT_EQ(menu.Tiles[0]->gameObject().name(), "track_1");

    object.SetActive(false);
    menu.Category = &small;
    object.SetActive(true);
    // Two tracks need two of the three tiles. They are reused and the third is hidden, so changing
    // between categories does not pile up objects.
    EXPECT_EQ(made, 3);  // no new tiles for fewer tracks
    EXPECT_TRUE(menu.Tiles[1]->gameObject().activeSelf());
    EXPECT_FALSE(menu.Tiles[2]->gameObject().activeSelf());
    // The request was cleared by the first opening, so the old focus tile must be dropped, or the
    // list would centre on a hidden tile.
    EXPECT_FALSE(menu.FocusTile);
}

}  // namespace
