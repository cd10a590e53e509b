// The results screen's reminders, the forced unlock, the next-unlock indicator and the new-track
// popup, on a career of two categories of two tracks built in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/RemindUnlockConfig.h"
#include "meta/unlocks/TrackCategories.h"
#include "meta/unlocks/TrackCategory.h"
#include "road/TrackData.h"
#include "saves/PlayerProfile.h"
#include "saves/Profile.h"
#include "ui/menus/ForceUnlockTrack.h"
#include "ui/menus/NewTrackPopup.h"
#include "ui/menus/NextTrackIndicator.h"
#include "ui/menus/RemindUnlock.h"
#include "ui/menus/RemindUnlockManager.h"

using namespace Orrindale::Kestova;
using engine::GameObject;
using Saves::PlayerProfile;

namespace {

// Street holds roads 1 and 2 and is free, Mountain holds roads 3 and 4 and wants both of Street's
// bronzes. Each road after a category's first wants a bronze on the one before it, so the next
// thing to unlock follows from trophies and unlocks alone.
class RemindersTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerProfile::SetCurrentProfile(Saves::Profile::OfflineProfile());
        int id = 1;
        for (TrackCategory* category : {&first, &second}) {
            // The id is that of the category's first road times ten: 10 for Street, but 30 for
            // Mountain, whose first road is 3.
            category->Id = static_cast<std::uint32_t>(id * 10);
            category->Name = id == 1 ? "Street" : "Mountain";
            for (int i = 0; i < 2; ++i) {
                auto track = std::make_unique<TrackData>();
                track->Id = id;
                track->Name = "Road " + std::to_string(id);
                track->Scene = "road_" + std::to_string(id);
                ++id;
                if (i > 0) track->PreviousTrack.Set(tracks.back().get());
                // The road's way back to its category, needed where a text names both, as in
                // "STREET - ROAD 1".
                track->Category.Set(category);
                category->Tracks.emplace_back(track.get());
                tracks.push_back(std::move(track));
            }
        }
        first.IsFree = true;
        tracks[0]->IsFree = true;
        second.PreviousCategory.Set(&first);
        second.RequiredBronzeTrophies = 2;
        table.Categories = {engine::AssetReference<TrackCategory>(&first),
                            engine::AssetReference<TrackCategory>(&second)};
        TrackCategories::Override(&table);
        config.RemindTimeout = 60.0f;
        // The manager is shared by the reminder and the forced unlock, so the timeout set here
        // holds for both.
        RemindUnlockManager::GetInstance()->Config.Set(&config);
    }
    // The table dies with the fixture, so the override must not outlast the test.
    void TearDown() override { TrackCategories::Override(nullptr); }
    // Takes an index into tracks, not an id: Bronze(0) is a bronze on road 1, which makes road 2
    // eligible.
    void Bronze(int index) {
        PlayerProfile::GetTrophies(static_cast<std::uint16_t>(tracks[index]->Id)).Bronze = true;
    }

    engine::Engine engine;
    TrackCategory first, second;
    TrackCategories table;
    std::vector<std::unique_ptr<TrackData>> tracks;
    RemindUnlockConfig config;
};

TEST_F(RemindersTest, TheReminderWaitsForItsClockAndAnEligibleUnlock) {
    RemindUnlock& reminder = GameObject::Create("RemindUnlock").AddComponent<RemindUnlock>();
    RemindUnlockManager& clock = *RemindUnlockManager::GetInstance();
    // Nothing eligible yet: road 2 wants a bronze on road 1.
    EXPECT_FALSE(reminder.IsReady());
    // IsReady looks up the next unlock even when it answers no, so Next can be read after a
    // refusal.
    ASSERT_TRUE(reminder.Next);
    EXPECT_EQ(reminder.Next->Track, tracks[1].get());
    Bronze(0);
    EXPECT_TRUE(reminder.IsReady());  // the clock starts at 0
    // Showing the reminder restarts the clock with the configured timeout, which makes it refuse
    // until the time has run out.
    reminder.Open();
    EXPECT_TRUE(reminder.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(clock.SecondsToNextRemind, 60.0f);
    EXPECT_FALSE(reminder.IsReady());  // counting down: the results screen races again instead
    // One second's worth of steps more than the timeout, so the clock would be below zero if it
    // did not stop there.
    for (int i = 0; i < 61 * 60; ++i) engine.Step();
    EXPECT_EQ(clock.SecondsToNextRemind, 0.0f);  // stops at 0
    EXPECT_TRUE(reminder.IsReady());

    // Its way to the menu opens the track screen on that track, unless an opening is asked for.
    reminder.GoUnlock();
    EXPECT_EQ(PlayerProfile::Current().InitialMainMenuScreen, 2);
    EXPECT_EQ(PlayerProfile::Current().LastCategoryId, 10u);
    EXPECT_EQ(PlayerProfile::Current().FocusTrack, 2);
    // The screen asked for by the first call is still stored. The second call must leave that
    // request alone, so the focus cleared here stays 0.
    PlayerProfile::Current().FocusTrack = 0;
    reminder.GoUnlock();
    EXPECT_EQ(PlayerProfile::Current().FocusTrack, 0);
}

TEST_F(RemindersTest, TheForcedUnlockWantsItsTrackEligibleAndLocked) {
    ForceUnlockTrack& push = GameObject::Create("ForceUnlockTrack").AddComponent<ForceUnlockTrack>();
    EXPECT_FALSE(push.IsReady());  // no track set
    push.Track = tracks[1].get();
    EXPECT_FALSE(push.IsReady());  // not eligible
    Bronze(0);
    EXPECT_TRUE(push.IsReady());
    // Starts the same clock the reminder uses, so one prompt also holds back the other.
    push.Show();
    EXPECT_FALSE(push.IsReady());  // the shared clock runs
    // With the clock at zero again, only the unlocked track can be the reason for the refusal
    // below.
    RemindUnlockManager::GetInstance()->SecondsToNextRemind = 0.0f;
    PlayerProfile::AddUnlockedTrack(2);
    EXPECT_FALSE(push.IsReady());  // unlocked already
}

TEST_F(RemindersTest, TheIndicatorTellsTheNextUnlockOrHides) {
    struct Case {
        // Printed when a check fails, since all cases run through the same lines.
        const char* what;
        // Indices for Bronze(), so {0, 1} means roads 1 and 2. The flag below unlocks road 2,
        // after which Mountain is the next thing to unlock.
        std::vector<int> bronzes;
        bool unlockFirstRoads;
        NextTrackIndicator::IndicatorState state;
        std::string title, required;
    } cases[] = {
        {"road 2 wants road 1's bronze",
         {},
         false,
         NextTrackIndicator::IndicatorState::Trophy,
         "NEXT TRACK",
         "FROM STREET - ROAD 1"},
        {"road 2 may be claimed",
         {0},
         false,
         NextTrackIndicator::IndicatorState::Unlockable,
         "NEXT TRACK",
         ""},
        {"the category wants road 2's bronze",
         {0},
         true,
         NextTrackIndicator::IndicatorState::Trophy,
         "NEXT CATEGORY",
         "FROM STREET - ROAD 2"},
        {"the category may be claimed",
         {0, 1},
         true,
         NextTrackIndicator::IndicatorState::Unlockable,
         "NEXT CATEGORY",
         ""},
    };
    for (const Case& c : cases) {
        // Each case needs its own profile, or the bronzes of one would make the next case's unlock
        // eligible.
        PlayerProfile::SetCurrentProfile(Saves::Profile::OfflineProfile());
        for (int i : c.bronzes) Bronze(i);
        if (c.unlockFirstRoads) PlayerProfile::AddUnlockedTrack(2);
        GameObject& object = GameObject::Create("Indicator");
        object.SetActive(false);
        auto& indicator = object.AddComponent<NextTrackIndicator>();
        indicator.Title = &object.AddComponent<engine::Text>();
        GameObject& required = GameObject::Create("Required");
        indicator.Required = &required.AddComponent<engine::Text>();
        // The indicator works out its state while waking, so profile and texts have to be ready
        // before this.
        object.SetActive(true);
        EXPECT_EQ(indicator.State, c.state) << c.what;
        EXPECT_EQ(indicator.Title->text, c.title) << c.what;
        if (c.state == NextTrackIndicator::IndicatorState::Trophy) {
            EXPECT_EQ(indicator.Required->text, c.required) << c.what;
            // The target is 0 as long as a trophy is missing and 1 once the unlock can be claimed.
            EXPECT_EQ(indicator.Target, 0);
        } else {
            EXPECT_EQ(indicator.Target, 1);
        }
    }

    // Everything unlocked: nothing to tell. A category whose requirement cannot be met (its
    // previous category holds every trophy it can, yet too few): no track to name, hidden.
    for (bool everything : {true, false}) {
        PlayerProfile::SetCurrentProfile(Saves::Profile::OfflineProfile());
        // Road 1 and Street are free, so with road 2 unlocked only Mountain and its two roads are
        // left.
        PlayerProfile::AddUnlockedTrack(2);
        if (everything) {
            PlayerProfile::AddUnlockedTrackCategory(static_cast<std::uint16_t>(second.Id));
            PlayerProfile::AddUnlockedTrack(3);
            PlayerProfile::AddUnlockedTrack(4);
        } else {
            // Two roads with three trophies each make six, far below the fifty asked for, and
            // neither road has one left to win.
            for (int i : {0, 1}) {
                Saves::ProfileTrophies& held =
                    PlayerProfile::GetTrophies(static_cast<std::uint16_t>(tracks[i]->Id));
                held = {true, true, true};
            }
            // Changes the fixture's category and is not undone, so this case has to be the last
            // one to run.
            second.RequiredTotalTrophies = 50;
        }
        GameObject& object = GameObject::Create("Indicator");
        object.SetActive(false);
        // Title and Required stay unset: with nothing to tell, the indicator has to hide without
        // writing to them.
        auto& indicator = object.AddComponent<NextTrackIndicator>();
        object.SetActive(true);
        EXPECT_EQ(indicator.State, NextTrackIndicator::IndicatorState::None) << everything;
        EXPECT_FALSE(object.activeSelf()) << everything;
    }
}

TEST_F(RemindersTest, TheNewTrackPopupOffersTheUnlockThenThePlay) {
    GameObject& object = GameObject::Create("NewTrackPopup");
    object.SetActive(false);
    auto& popup = object.AddComponent<NewTrackPopup>();
    const auto text = [&](const char* name) -> engine::Text& {
        GameObject& o = GameObject::Create(name);
        o.transform().SetParent(&object.transform());
        return o.AddComponent<engine::Text>();
    };
    const auto button = [&](const char* name) -> engine::Button& {
        GameObject& o = GameObject::Create(name);
        o.transform().SetParent(&object.transform());
        return o.AddComponent<engine::Button>();
    };
    popup.Description = &text("Description");
    popup.Name = &text("Name");
    popup.Balance = &text("Balance");
    popup.Buy = &button("Buy");
    popup.Play = &button("Play");
    popup.Close = &button("Close");
    // Not a child of the popup: it is hidden while the popup is open and comes back when it
    // closes.
    GameObject& container = GameObject::Create("Container");
    popup.Container = &container;
    EXPECT_FALSE(popup.Open());  // neither a track nor a category
    EXPECT_FALSE(object.activeSelf());

    Bronze(0);
    popup.Track = tracks[1].get();
    // With both set, the popup offers the track, and the category only supplies the first half of
    // its name.
    popup.Category = &first;
    ASSERT_TRUE(popup.Open());
    EXPECT_EQ(popup.Description->text, "NEW TRACK IS AVAILABLE");
    EXPECT_EQ(popup.Name->text, "STREET - ROAD 2");
    EXPECT_FALSE(container.activeSelf());
    EXPECT_TRUE(popup.Buy->gameObject().activeSelf());
    EXPECT_TRUE(popup.Buy->interactable);
    EXPECT_FALSE(popup.Play->gameObject().activeSelf());
    // The purchase happens in place: the popup stays open and puts the play button where the
    // unlock was.
    popup.Buy->onClick.Invoke();
    EXPECT_TRUE(PlayerProfile::HasUnlockedTrack(2));
    EXPECT_FALSE(popup.Buy->gameObject().activeSelf());
    EXPECT_TRUE(popup.Play->interactable);
    // The road the play button would start, the one just unlocked.
    EXPECT_EQ(popup.NextTrack, tracks[1].get());
    popup.Close->onClick.Invoke();
    EXPECT_FALSE(object.activeSelf());
    EXPECT_TRUE(container.activeSelf());

    // A category not yet eligible: the unlock shows but does not work; its first track is next.
    popup.Track = nullptr;
    // Mountain wants two bronzes and only road 1 has one. The track was cleared first, as it would
    // otherwise be offered again.
    popup.Category = &second;
    ASSERT_TRUE(popup.Open());
    EXPECT_EQ(popup.Description->text, "NEW TRACK CATEGORY IS AVAILABLE");
    EXPECT_EQ(popup.Name->text, "MOUNTAIN");
    EXPECT_FALSE(popup.Buy->interactable);
    // Index 2 is road 3, the first of Mountain's two roads.
    EXPECT_EQ(popup.NextTrack, tracks[2].get());
}

}  // namespace
