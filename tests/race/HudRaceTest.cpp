// The HUD against a race controller: the drift display's texts, colours, bars and warning, its
// close-overtake subscription and end of race, the pause menu's pause and resume through the
// window stack, and the colour table. The race controller stands still (switched off after it
// woke), so the test sets the player statistics by hand.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "car/GameMode.h"
#include "car/WorldLoading.h"
#include "car/handling/CarController.h"
#include "car/input/GameOptions.h"
#include "car/input/PlayerControl.h"
#include "core/balance/DriftRegimeSettings.h"
#include "core/events/VoidGameEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/CarStatisticsDriftRegime.h"
#include "race/DriftController.h"
#include "race/PositioningCar.h"
#include "race/hud/CloseOvertakes.h"
#include "race/hud/ColoredNumber.h"
#include "race/hud/DriftEndGameStatisticsUI.h"
#include "race/hud/DriftRatingOfPlayersUI.h"
#include "race/hud/DriftRatingPlayerUI.h"
#include "race/hud/GameDriftPanelUI.h"
#include "race/hud/GameInGameMenu.h"
#include "race/hud/MobileControls.h"
#include "race/hud/RaceHud.h"
#include "race/hud/ReviveCountdownRing.h"
#include "race/hud/RevivePopup.h"
#include "race/hud/RevivePopupLook.h"
#include "saves/PlayerProfile.h"
#include "tests/support/TempDir.h"
#include "ui/base/WindowsController.h"

using engine::Color;

namespace {

// Puts numbers into a race that does not run by itself and reads back what the HUD makes of them.
// A test writes the statistics or invokes the end-of-race action, steps frames, and then looks at
// texts, colours, bars and which objects are active. The build order counts: the resource root,
// then the car with its player control, then the controller that finds it, and the HUD last, since
// a panel without a race switches itself off. A second fixture does the same with two cars for the
// ranking list, and tests on plain functions or on a missing race go without a fixture.
struct HudRace : ::testing::Test {
    testing_support::TempDir dir;
    // Built from the directory above it, and declared before the engine, so the store outlives the
    // objects that may use it.
    engine::SettingsStore store{dir.Path()};
    engine::Engine engine;
    DriftController* race = nullptr;
    CarStatisticsDriftRegime* stats = nullptr;
    PositioningCar* progress = nullptr;
    RaceHud::Parts hud;

    HudRace() {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        engine.AddSystem<engine::AnimatorSystem>();
        engine::Input::state().SetScreenSize(1280, 720);
        GameOptions::SetStore(&store);
        // An empty scene under this name gives the exit button something to load.
        engine.RegisterScene("MainMenu", [](engine::Scene&) {});
        engine::GameObject& car = engine::GameObject::Create("Car");
        car.AddComponent<CarController>();
        progress = &car.AddComponent<PositioningCar>();
        car.AddComponent<PlayerControl>();
        engine::GameObject& controller = engine::GameObject::Create("Race");
        race = &controller.AddComponent<DriftController>();
        race->SetEnabled(false);  // the test scores by hand
        // Set when the controller woke, which happened as it was added; switching it off
        // afterwards does not clear it.
        stats = race->PlayerCarStatistics;
        hud = RaceHud::Build();
    }
    engine::Text& Text(const engine::Ref<engine::Text>& t) { return *t; }
    // The top multiplier comes from the race's own settings, so the bar test holds if those
    // change.
    int Regime() { return race->Race().DriftRegime()->MaxMultiplier(); }
};

}  // namespace

TEST(ColoredNumber, FirstLimitAtLeastTheValueElseTheFallback) {
    Data::ColoredNumber table;
    const Color a{1, 0, 0, 1}, b{0, 1, 0, 1}, c{0, 0, 1, 1}, fallback{0.5f, 0.5f, 0.5f, 1};
    table.fallback = fallback;
    table.colors = {a, b};
    // Limits pair with colours by position and are inclusive: up to 10 gives a, from 11 to 100
    // gives b, and 101 is past the last and takes the fallback.
    table.maxValues = {10, 100};
    struct Case {
        int value;
        Color color;
    };
    for (const Case& k : {Case{-5, a}, Case{10, a}, Case{11, b}, Case{100, b}, Case{101, fallback}})
        EXPECT_EQ(table.GetColor(k.value), k.color) << k.value;
    // A colour without its limit is never read past the end of the limits, nor the reverse.
    table.colors = {a, b, c};
    // The third colour has no limit and 150 is above 100, so the search ends with the fallback.
    EXPECT_EQ(table.GetColor(150), fallback);
    table.colors = {a};
    // Now a limit lacks its colour: 50 is above 10, and the limit of 100 has nothing to give.
    EXPECT_EQ(table.GetColor(50), fallback);
    table.colors.clear();
    EXPECT_EQ(table.GetColor(0), fallback);

    Data::ColoredNumber loaded;
    // A colour of three numbers gets an alpha of 1; one of four keeps its own, here 0.5.
    loaded.FromJson(
        nlohmann::json::parse(R"({"fallback": [1, 1, 1], "colors": [[0, 0, 0, 0.5]], "maxValues": [3]})"));
    EXPECT_EQ(loaded.GetColor(3), Color(0, 0, 0, 0.5f));
    EXPECT_EQ(loaded.GetColor(4), Color(1, 1, 1, 1));
    // Limits must be whole numbers and colour channels must not go above 1; a breach throws.
    EXPECT_THROW(loaded.FromJson(nlohmann::json::parse(R"({"maxValues": [1.5]})")), std::invalid_argument);
    EXPECT_THROW(loaded.FromJson(nlohmann::json::parse(R"({"colors": [[2, 0, 0]]})")), std::invalid_argument);
}

TEST_F(HudRace, TextsEveryFourthFrameWhileBarsAndWarningFollowEveryFrame) {
    ASSERT_NE(stats, nullptr);
    stats->TotalScore = 12345.0f;
    stats->BestScore = 2500.4f;
    stats->RaceTime = 83.5f;
    stats->DriftTimeProcent = 0.25f;
    std::vector<std::string> totals;
    for (int frame = 1; frame <= 5; ++frame) {
        // Turned on in even frames and off in odd ones, so a warning that lagged by a frame would
        // be caught.
        progress->IsWrongDirection = frame % 2 == 0;
        stats->DriftTimeProcent = 0.1f * static_cast<float>(frame);
        engine.StepFrames(1);
        totals.push_back(Text(hud.TotalScoreText).text);
        EXPECT_EQ(hud.WrongDirectionObject->activeSelf(), frame % 2 == 0) << frame;
        EXPECT_FLOAT_EQ(hud.DriftTimeImageLeft->fillAmount, 0.1f * static_cast<float>(frame));
        EXPECT_FLOAT_EQ(hud.DriftTimeImageRight->fillAmount, 0.1f * static_cast<float>(frame));
    }
    // The totals were set before the first frame, yet the starting "0" stays for three frames and
    // the fourth writes them.
    EXPECT_EQ(totals, (std::vector<std::string>{"0", "0", "0", "12 345", "12 345"}));
    EXPECT_EQ(Text(hud.BestScoreText).text, "2 500");
    // 83.5 seconds are 1 minute and 23.5 seconds, with three places for the thousandths.
    EXPECT_EQ(Text(hud.TotalRaceTimeText).text, "01:23.500");
    // Not the share of drift time: that stood at 0.4 in the fourth frame, when the texts were
    // written, and this still reads 0.
    EXPECT_EQ(Text(hud.LapText).text, "0 %");
}

TEST_F(HudRace, TheDriftInProgressShowsOnlyWithAScoreAndTakesItsColours) {
    struct Case {
        float score;
        int multiplier;
        bool shown;
        const char* text;
        const char* multiplierText;
    };
    const Case cases[] = {{0.0f, 1, false, "", ""},
                          {1e-30f, 1, true, "0", "1x"},  // not approximately zero: shown
                          {0.5f, 2, true, "1", "2x"},    // rounds up, coloured as 0
                          {1500.0f, 3, true, "1 500", "3x"},
                          {123456.0f, 4, true, "123 456", "4x"}};
    // The authored tables are loaded instead of copied, so the expected colours follow a change to
    // the assets.
    auto* currentColours = engine::Resources::Load<Data::ColoredNumber>("UI/Hud/CurrentScoreColor");
    auto* multiplierColours = engine::Resources::Load<Data::ColoredNumber>("UI/Hud/MultiplierScoreColor");
    ASSERT_NE(currentColours, nullptr);
    ASSERT_NE(multiplierColours, nullptr);
    for (const Case& c : cases) {
        stats->CurrentScore = c.score;
        stats->CurrentMultiplier = c.multiplier;
        // Texts are written in one frame out of four, so four steps contain one write wherever the
        // cycle stands.
        engine.StepFrames(4);
        EXPECT_EQ(hud.CurrentScoreText->gameObject().activeSelf(), c.shown) << c.score;
        EXPECT_EQ(hud.MultiplierScoreText->gameObject().activeSelf(), c.shown) << c.score;
        EXPECT_EQ(hud.DriftPanel->HasPendingScore, c.shown);
        // Hidden texts are not compared, since nothing says what they hold.
        if (!c.shown) continue;
        EXPECT_EQ(Text(hud.CurrentScoreText).text, c.text);
        EXPECT_EQ(Text(hud.MultiplierScoreText).text, c.multiplierText);
        // The text is rounded but the colour goes by the truncated score: 0.5 reads "1" and looks
        // up 0.
        EXPECT_EQ(Text(hud.CurrentScoreText).color,
                  currentColours->GetColor(CarStatisticsDriftRegime::TruncToInt(c.score)));
        EXPECT_EQ(Text(hud.MultiplierScoreText).color, multiplierColours->GetColor(c.multiplier));
    }
    EXPECT_EQ(currentColours->GetColor(0), currentColours->GetColor(999));  // 0.5 reads in the colour of 0
}

TEST_F(HudRace, TheMultiplierBarsAreFullAtTheTopMultiplier) {
    stats->CurrentMultiplierScore = 0.0f;
    stats->CurrentMultiplier = 1;
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(hud.MultiplierTimeImageLeft->fillAmount, stats->MultiplayerProcent());
    EXPECT_LT(hud.MultiplierTimeImageLeft->fillAmount, 1.0f);
    // The score towards the next multiplier is still 0, but at the top there is no next one, so
    // the bars show full.
    stats->CurrentMultiplier = Regime();
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(hud.MultiplierTimeImageLeft->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(hud.MultiplierTimeImageRight->fillAmount, 1.0f);
}

TEST_F(HudRace, OneCloseOvertakeSubscriptionWhileEnabledAndThePanelHidesAtTheEnd) {
    // The channel is loaded by the path the HUD uses, so a listener here hears what the panel
    // passes on.
    auto* channel =
        engine::Resources::Load<Orrindale::Kestova::Events::VoidGameEvent>("UI/Hud/OnCloseOvertake");
    ASSERT_NE(channel, nullptr);
    engine::GameObject& counter = engine::GameObject::Create("Counter");
    int heard = 0;
    channel->AddListener(&counter, "Count", [&heard] { ++heard; });
    engine.StepFrames(1);  // the first frame subscribes
    // Off, on, and on once more: a subscription left behind or added twice would raise the count
    // above 1.
    hud.DriftPanel->SetEnabled(false);
    hud.DriftPanel->SetEnabled(true);
    hud.DriftPanel->SetEnabled(true);
    stats->CloseOvertakesChanged.Invoke();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(hud.CloseOvertakes->gameObject().activeSelf());  // the notice pops
    hud.DriftPanel->SetEnabled(false);
    // While the panel is off the statistics still tell of an overtake, but it is not passed on to
    // the channel.
    stats->CloseOvertakesChanged.Invoke();
    EXPECT_EQ(heard, 1);

    EXPECT_TRUE(hud.InGameStatistics->activeSelf());
    // Ending the race by hand reaches the panel through the same action the controller invokes.
    race->m_OnEndRaceAction.Invoke();
    EXPECT_FALSE(hud.InGameStatistics->activeSelf());
}

TEST(DriftPanelUIWithoutARace, SaysSoAndSwitchesItselfOff) {
    engine::Engine engine;
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    engine::LogCapture log;
    RaceHud::Parts hud = RaceHud::Build();
    // The panel looks for its race once frames run, so the error needs some steps to appear.
    engine.StepFrames(5);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "[DriftPanelUI] GameController is not DriftController"));
    EXPECT_FALSE(hud.DriftPanel->enabled());
    // Only the panel component goes off; the objects it would have driven stay as they were built.
    EXPECT_TRUE(hud.InGameStatistics->activeSelf());
}

TEST_F(HudRace, PauseStopsTimeUntilThePauseWindowClosesWithNoWindowLeft) {
    engine.StepFrames(2);
    UI::InGameMenu& menu = *hud.Menu;
    menu.PauseGame();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(hud.MobileControls->gameObject().activeSelf());
    EXPECT_TRUE(menu.Header->gameObject().activeSelf());
    // Time scale is 0 here, so the windows must animate in real time; half a second lets them
    // finish.
    engine.StepSeconds(0.5f);
    // The settings over the pause window keep the game paused; back from them, still paused.
    menu.SettingsButton->Press();
    engine.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(menu.InGameMainMenu->gameObject().activeSelf());
    // Going back closes the settings alone. One window is left on the stack, so time stays
    // stopped.
    menu.Windows->OnBack();
    engine.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(menu.InGameMainMenu->gameObject().activeSelf());
    // Continue: once the pause window has hidden, the race runs again.
    menu.ContinueButton->Press();
    menu.ContinueButton->Press();  // a second press while it hides closes nothing more
    engine.StepSeconds(0.5f);
    // Time runs again once the pause window has hidden and the stack is empty, and the controls
    // come back with it.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(hud.MobileControls->gameObject().activeSelf());
    EXPECT_FALSE(menu.Header->gameObject().activeSelf());
}

TEST_F(HudRace, NoPauseWhileTimeStandsStillNorAfterTheEnd) {
    engine.StepFrames(2);
    engine::Time::SetTimeScale(0.0f);  // the revive offer's pause
    hud.Menu->PauseGame();
    // The header shows with the pause menu, so its absence tells that the call was ignored.
    EXPECT_FALSE(hud.Menu->Header->gameObject().activeSelf());
    // Time has to run again first; otherwise the stopped time alone would prevent a pause and the
    // end of the race would not be tested.
    engine::Time::SetTimeScale(1.0f);
    race->m_OnEndRaceAction.Invoke();
    ASSERT_TRUE(GameController::RaceIsEnded());
    engine::Input::state().SetKey(engine::KeyCode::Escape, true);
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(HudRace, ExitPicksTheMainMenusFirstScreenOnlyWhenNoneWasAskedFor) {
    struct Case {
        GameMode mode;
        int screen;
    };
    // Custom and event races lead to screens of their own; career and no mode share screen 1.
    for (const Case& c : {Case{GameMode::Custom, 3}, Case{GameMode::Event, 4}, Case{GameMode::Carrer, 1},
                          Case{GameMode::None, 1}})
        EXPECT_EQ(UI::InGameMenu::MainMenuScreenAfter(static_cast<int>(c.mode)), c.screen);

    // 0 stands for no request and gives way to the mode's screen, 3 for a custom race, while 2 is
    // kept.
    for (int asked : {0, 2}) {
        // A new profile for each pass, so the screen chosen by the first exit does not look like a
        // request in the second.
        auto profile = std::make_shared<Orrindale::Kestova::Saves::Profile>();
        Orrindale::Kestova::Saves::PlayerProfile::SetCurrentProfile(profile);
        WorldLoading::Current().GameMode = static_cast<int>(GameMode::Custom);
        engine.LoadScene("MainMenu");  // a fresh race HUD for each exit
        hud = RaceHud::Build();
        engine.StepFrames(2);
        // Set after the HUD has started, which shows that the exit reads the request when the
        // button is pressed.
        profile->InitialMainMenuScreen = asked;  // asked for during the race
        hud.Menu->PauseGame();
        ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
        hud.Menu->ExitButton->Press();
        // The time scale is global and would otherwise stay at 0 in the menu.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);  // before the load
        EXPECT_EQ(profile->InitialMainMenuScreen, asked == 0 ? 3 : asked);
        // The load takes effect in the next step, so the scene is checked after it.
        engine.StepFrames(1);
        ASSERT_NE(engine.activeScene(), nullptr);
        EXPECT_EQ(engine.activeScene()->name(), "MainMenu");
    }
}

TEST_F(HudRace, PutAwayOrLosingFocusPausesAsTheBackKeyDoes) {
    engine.StepFrames(2);
    ASSERT_TRUE(engine.Suspend(30.0));  // the application is put away and comes back
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(hud.Menu->Header->gameObject().activeSelf());
    hud.Menu->ContinueButton->Press();
    engine.StepSeconds(0.5f);
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // Losing focus is a separate callback from being put away, so it is tried by itself after the
    // first pause has ended.
    hud.Menu->OnApplicationFocus(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    hud.Menu->ContinueButton->Press();
    engine.StepSeconds(0.5f);
    race->m_OnEndRaceAction.Invoke();
    ASSERT_TRUE(engine.Suspend(30.0));  // after the end there is nothing to pause
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(RevivePopupLook, TheClipsCallTheKeyFramesInRealTimeWhileTheRaceStandsStill) {
    engine::Engine engine;
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    engine.AddSystem<engine::AnimatorSystem>();
    engine::GameObject& object = engine::GameObject::Create("Revive Popup");
    // Kept off until the clips and references are in place, so it first wakes fully dressed.
    object.SetActive(false);
    auto& popup = object.AddComponent<RevivePopup>();
    RevivePopupLook::Dress(popup);
    // Stops here if the dressing left out a reference, since the lines below follow these
    // pointers.
    ASSERT_TRUE(popup.animator && popup.PayAccept && popup.AdAccept && popup.Reject && popup.Countdown &&
                popup.Price);

    engine::Time::SetTimeScale(0.0f);  // the race pauses for the offer
    object.SetActive(true);
    engine.StepFrames(2);
    EXPECT_FALSE(popup.IsRunning);  // the countdown starts as the panel has popped in
    engine.StepSeconds(0.4f);
    EXPECT_TRUE(popup.IsRunning);
    const std::string shown = popup.Countdown->text;
    const auto* ring = engine.FindObjectOfType<ReviveCountdownRing>();
    ASSERT_NE(ring, nullptr);
    // Read when the countdown may already have run for a moment, so it can be a little under the
    // full time; the tolerance of 0.02 below allows for that.
    const float full = popup.RemainingSeconds;
    engine.StepSeconds(1.2f);
    EXPECT_NE(popup.Countdown->text, shown);  // counting in real time
    // By now, well after the pop-in, the offer can be turned down.
    EXPECT_TRUE(popup.Reject->interactable);
    // The ring drains with the time left.
    EXPECT_LT(ring->ring->fillAmount, 1.0f);
    EXPECT_NEAR(ring->ring->fillAmount, popup.RemainingSeconds / full, 0.02f);

    popup.Reject->Press();
    EXPECT_TRUE(popup.rejected);
    EXPECT_FALSE(popup.IsRunning);
    EXPECT_TRUE(object.activeSelf());  // the hide plays first
    engine.StepSeconds(0.5f);
    EXPECT_FALSE(object.activeSelf());
    // The ring can still be read through the pointer: its object is switched off, not destroyed.
    EXPECT_FLOAT_EQ(ring->ring->fillAmount, 1.0f) << "full again for the next offer";
}

TEST(DriftEndGameStatisticsUI, RecordTextsAgainstWhatIsStored) {
    struct ScoreCase {
        int stored;
        float now;
        const char* text;
    };
    // The stored score comes first, then the signed difference on a second line. Fractions are
    // dropped: 100.4 against 100 gives a plain 0, and 2.5 against 0 gives +2.
    for (const ScoreCase& c : {ScoreCase{100, 150.0f, "100\n+50"}, ScoreCase{100, 60.0f, "100\n-40"},
                               ScoreCase{100, 100.4f, "100\n0"}, ScoreCase{0, 2.5f, "0\n+2"}})
        EXPECT_EQ(DriftEndGameStatisticsUI::ScoreDifference(c.stored, c.now), c.text) << c.now;
    // Minutes, seconds and hundredths: 75.5 seconds read 01:15:50. A stored 0 means no record, and
    // the whole time is then shown with a minus, as for a faster race.
    EXPECT_EQ(DriftEndGameStatisticsUI::TimeDifference(0.0f, 75.5f),
              "00:00:00\n-01:15:50");  // nothing stored
    // 75.5 - 60 = 15.5 seconds slower, shown with a plus.
    EXPECT_EQ(DriftEndGameStatisticsUI::TimeDifference(60.0f, 75.5f), "01:00:00\n+00:15:50");  // slower
    EXPECT_EQ(DriftEndGameStatisticsUI::TimeDifference(80.0f, 75.5f), "01:20:00\n-00:04:50");  // faster
}

TEST_F(HudRace, TheResultsShowAtTheEndAndKeepTheBetterRecords) {
    // Old records for the race to meet: the total of 800 below beats 500, and the time of 61
    // seconds does not beat 50.
    store.SetInt("TotalScore", 500);
    store.SetFloat("RaceTime", 50.0f);
    engine.StepFrames(2);
    ASSERT_TRUE(hud.Results);
    EXPECT_FALSE(hud.Results->gameObject().activeSelf());  // hidden until the end
    stats->TotalScore = 800.0f;
    stats->BestScore = 300.0f;
    stats->RaceTime = 61.0f;
    race->m_OnEndRaceAction.Invoke();
    // The end action is followed by two frames so that the results can appear and fill in.
    engine.StepFrames(2);
    ASSERT_TRUE(hud.Results->gameObject().activeSelf());
    EXPECT_FALSE(hud.MobileControls->gameObject().activeSelf());
    EXPECT_EQ(hud.Results->EndTotalScoreText->text, "800");
    // 800 - 500 = 300, in the colour for a better result.
    EXPECT_EQ(hud.Results->PrevTotalScoreText->text, "500\n+300");
    EXPECT_EQ(hud.Results->PrevTotalScoreText->color, hud.Results->ResultBetterColor);
    // A better total replaces the stored one, and the car it was made with is kept under a key of
    // its own.
    EXPECT_EQ(store.GetInt("TotalScore", 0), 800);
    EXPECT_EQ(store.GetString("TotalScore_car", "--"), "Car");  // no car definition: the car's name
    // A slower race keeps the stored time.
    EXPECT_EQ(hud.Results->PrevRaceTimeText->color, hud.Results->ResultWorseColor);
    // For time, less is better, so 61 leaves the 50 in place.
    EXPECT_FLOAT_EQ(store.GetFloat("RaceTime", 0.0f), 50.0f);
    EXPECT_EQ(hud.Results->Players[0]->PlayerNameText->text, "1: Car");
    EXPECT_EQ(hud.Results->Players[0]->ScoreText->text, "800");
}

namespace {

// Two cars, the second the player's, and a ranking list with its template line.
struct TwoCarRace : ::testing::Test {
    engine::Engine engine;
    DriftController* race = nullptr;
    DriftRatingOfPlayersUI* list = nullptr;
    TwoCarRace() {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        // Made before the player's car; with both scores at 0 the list puts this one first.
        engine::GameObject::Create("Bot").AddComponent<CarController>();
        engine::GameObject& player = engine::GameObject::Create("Player");
        player.AddComponent<CarController>();
        player.AddComponent<PlayerControl>();
        // Added after both cars, so that it finds them when it wakes.
        race = &engine::GameObject::Create("Race").AddComponent<DriftController>();
        race->SetEnabled(false);
        engine::GameObject& canvas = engine::GameObject::Create("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        // The template line: the list copies it for the cars and hides the original.
        engine::GameObject& line = engine::GameObject::Create("Line", &canvas.transform());
        line.AddComponent<engine::RectTransform>();
        engine::GameObject& name = engine::GameObject::Create("Name", &line.transform());
        auto& panel = line.AddComponent<DriftRatingPlayerUI>();
        panel.PlayerNameText = &name.AddComponent<engine::Text>();
        panel.ScoreText =
            &engine::GameObject::Create("Score", &line.transform()).AddComponent<engine::Text>();
        list = &canvas.AddComponent<DriftRatingOfPlayersUI>();
        list->PlayerUIRef = &panel;
        // The step from one place to the next. It has a sideways part, which a glide needs in
        // order to move a line.
        list->OffsetToNextPosition = {100.0f, -50.0f};
    }
    // Finds a line by the name of the car's object, and gives null when no car has that name.
    DriftRatingPlayerUI* PanelOf(const char* car) {
        for (auto& [stats, panel] : list->PanelCarStatisticsDict)
            if (stats->Car->gameObject().name() == car) return panel.get();
        return nullptr;
    }
};

}  // namespace

TEST_F(TwoCarRace, TheRankingPlacesEveryCarAndGlidesThemWhenTheOrderChanges) {
    engine.StepFrames(1);
    ASSERT_EQ(list->PanelCarStatisticsDict.size(), 2u);
    DriftRatingPlayerUI* bot = PanelOf("Bot");
    DriftRatingPlayerUI* player = PanelOf("Player");
    ASSERT_TRUE(bot && player);
    EXPECT_FALSE(list->PlayerUIRef->gameObject().activeSelf());  // the template hides
    EXPECT_EQ(bot->PlayerNameText->text, "1:Bot");
    // Second place is one offset from the start, (100, -50); first place is at (0, 0).
    EXPECT_EQ(player->Rect->anchoredPosition, engine::Vector2(100.0f, -50.0f));  // placed at once

    race->PlayerCarStatistics->TotalScore = 150.0f;
    // The controller is switched off, so the ranking is checked by hand after the score changes:
    // 150 against the bot's 0.
    race->CheckRatingOfPlayers();
    EXPECT_EQ(player->PlayerNameText->text, "1:Player");
    EXPECT_EQ(player->ScoreText->text, "150");
    EXPECT_GT(player->Rect->anchoredPosition.x, 80.0f);  // glides from there, a step a frame
    engine.StepFrames(3);
    EXPECT_LT(player->Rect->anchoredPosition.x, 100.0f);
    // After three frames the line lies between its two places, neither still at 100 nor already at
    // 0.
    EXPECT_GT(player->Rect->anchoredPosition.x, 0.0f);
    engine.StepSeconds(1.0f);
    // A second is enough to finish, and the two lines have exchanged places exactly.
    EXPECT_EQ(player->Rect->anchoredPosition, engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(bot->Rect->anchoredPosition, engine::Vector2(100.0f, -50.0f));
}

TEST_F(TwoCarRace, AGlideComparesOnlyTheHorizontalPosition) {
    list->OffsetToNextPosition = {0.0f, -50.0f};  // a plain column: no line ever moves sideways
    engine.StepFrames(1);
    DriftRatingPlayerUI* player = PanelOf("Player");
    race->PlayerCarStatistics->TotalScore = 150.0f;
    race->CheckRatingOfPlayers();
    // The player now ranks first, whose place is (0, 0), but x is 0 at both ends, so the glide
    // counts as arrived and y is left as it was.
    engine.StepSeconds(1.0f);
    EXPECT_EQ(player->Rect->anchoredPosition,
              engine::Vector2(0.0f, -50.0f));  // kept, as the framework has it
}

TEST(DriftRatingOfPlayersUI, ARaceOfOneCarShowsNoRanking) {
    engine::Engine engine;
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    engine::GameObject& player = engine::GameObject::Create("Player");
    player.AddComponent<CarController>();
    player.AddComponent<PlayerControl>();
    engine::GameObject::Create("Race").AddComponent<DriftController>().SetEnabled(false);
    engine::GameObject& list = engine::GameObject::Create("Ranking");
    // No template is given: with a single car the list switches its object off before it would
    // need one.
    list.AddComponent<DriftRatingOfPlayersUI>();
    engine.StepFrames(1);
    EXPECT_FALSE(list.activeSelf());
}

// The top row and what stands in the upper middle never meet, in a wide, a narrow and a portrait
// window; in the portrait one the canvas fits 960 units across, so its texts stay readable, and
// turning back to landscape puts everything where it was.
TEST_F(HudRace, NothingInTheUpperHalfMeetsAnotherInAnyWindowShapeAndPortraitTextStaysReadable) {
    // Throws when a path does not lead to an object, so a renamed part fails with its name instead
    // of through a null pointer.
    auto rectOf = [](engine::GameObject& root, const char* path) {
        engine::Transform* t = root.transform().Find(path);
        if (t == nullptr) throw std::runtime_error(std::string("no ") + path);
        return t->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    };
    engine::GameObject& menuRoot = hud.Menu->gameObject();
    struct Shape {
        int w, h;
        float scale;  // the canvas' pixels per unit
    };
    std::vector<engine::Rect> landscape;
    // The scale follows the tighter side: 576 / 720 = 0.8 for the wide window, and 720 / 960 =
    // 0.75 in portrait. The first shape comes back at the end to test the return to landscape.
    for (const Shape& s :
         {Shape{1280, 720, 1.0f}, Shape{1280, 576, 0.8f}, Shape{720, 1280, 0.75f}, Shape{1280, 720, 1.0f}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        engine::Input::state().SetScreenSize(s.w, s.h);
        // A frame has to pass before the rects follow the new window size.
        engine.StepFrames(1);
        engine::GameObject& root = *hud.Root;
        // The order matters: the first three are the top row, which the checks below pick by
        // index.
        const std::vector<engine::Rect> rects = {
            rectOf(root, "In Game Statistics/Score Panel"),
            rectOf(root, "In Game Statistics/Car State"),
            rectOf(root, "Pause"),
            rectOf(root, "In Game Statistics/Drift"),
            rectOf(root, "Wrong Way"),
        };
        // Starting at i + 1 compares each pair once and no rect with itself, ten pairs for five
        // rects.
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(rects[i].Overlaps(rects[j])) << i << " meets " << j;
        // The countdown and the pause title stand clear of the top row too.
        for (const engine::Rect& other : {rectOf(root, "Countdown"), rectOf(menuRoot, "Header")})
            for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(rects[i].Overlaps(other)) << i;
        // In portrait that is 340 * 0.75 = 255 pixels, with one pixel allowed for rounding.
        EXPECT_NEAR(rects[0].width, 340.0f * s.scale, 1.0f) << "the score panel, 340 units wide";
        if (s.w == 1280 && s.h == 720) {
            // The first landscape pass stores its rects and so compares them with themselves; the
            // last pass is the one that tests the return.
            if (landscape.empty()) landscape = rects;
            for (std::size_t i = 0; i < rects.size(); ++i) {
                EXPECT_FLOAT_EQ(rects[i].x, landscape[i].x) << i;
                EXPECT_FLOAT_EQ(rects[i].y, landscape[i].y) << i;
            }
        }
    }
}
