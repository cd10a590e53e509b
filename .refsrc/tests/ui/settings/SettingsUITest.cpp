/*
 * Runs the settings window against a store in a temporary directory and counts what each change
 * causes. SetUp seeds the options, builds the window while its object is inactive, then activates
 * it and steps one frame. Writes are counted through the option events and the mixer switch, and
 * analytics reports land in PropertyLog. Tests reset these counters before each change, so every
 * expectation is about that one change.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "car/input/GameOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/QualitySettings.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "services/Analytics.h"
#include "services/AnalyticsProvider.h"
#include "tests/support/TempDir.h"
#include "ui/base/UIKit.h"
#include "ui/settings/GameSettingsUI.h"
#include "ui/settings/SettingsScreen.h"

namespace {

using Orrindale::Kestova::Services::Analytics;
using Orrindale::Kestova::UI::SettingsScreen;
using Orrindale::Kestova::UI::SettingsUI;

// Every user property as it is set, in order.
class PropertyLog : public Orrindale::Kestova::Services::AnalyticsProvider {
    ENGINE_COMPONENT(PropertyLog)
public:
    std::vector<std::pair<std::string, std::string>> properties;
    void Initialize() override {}
    void LogEvent(Orrindale::Kestova::Services::EventType, const std::string&) override {}
    void LogEvent(const std::string&,
                  const std::optional<Orrindale::Kestova::Services::EventParameters>&) override {}
    void SetUserProperty(const std::string& name, const std::string& value) override {
        properties.emplace_back(name, value);
    }
};

class SettingsUITest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        store.SetDirectory(dir.Path());
        GameOptions::SetStore(&store);
        // The options' writes, seen through what each write announces.
        GameOptions::OnQualityChanged().AddListener("test", [this] { ++qualityWrites; });
        GameOptions::OnControlChanged().AddListener("test", [this](ControlType) { ++controlWrites; });
        // Muting is counted through the mixer switch it calls, whereas the other two options are
        // counted by their change events.
        GameOptions::SetMixerSwitch([this](const std::string&, float) { ++muteWrites; });
        Analytics* analytics = Analytics::GetInstance();
        log = &analytics->gameObject().AddComponent<PropertyLog>();
        // Makes the log the provider, so user properties set through Analytics end up in its list.
        analytics->Provider = log;

        // The start values go straight to the store and the quality settings, not through
        // GameOptions, so they raise no counter. They have to be there before the window exists,
        // because its first frame displays them.
        engine::QualitySettings::SetQualityLevel(3);
        store.SetInt("Quality", 3);
        store.SetInt("Control", static_cast<int>(ControlType::SteerWheel));
        store.SetInt("Mute", 1);

        engine::GameObject& canvas = Orrindale::Kestova::UIKit::Canvas("Menu", 0);
        engine::GameObject& object = engine::GameObject::Create("SettingsWindow");
        Orrindale::Kestova::UIKit::Stretch(object, canvas);
        // Kept inactive until the menu button is assigned, because the window hides that button as
        // soon as it shows.
        object.SetActive(false);
        menuButton =
            &Orrindale::Kestova::UIKit::Button(canvas, "Settings", "SETTINGS", false, {0, 0}, {0, 0}, {});
        window = &SettingsScreen::Add(object);
        window->SettingsButton = menuButton;
        object.SetActive(true);
        engine.Step(1.0f / 60.0f);  // the window's first frame
    }
    // GameOptions holds a plain pointer to the fixture's store, which must be dropped before the
    // store is destroyed.
    void TearDown() override { GameOptions::SetStore(nullptr); }

    void Reset() {
        qualityWrites = controlWrites = muteWrites = 0;
        log->properties.clear();
    }
    // Accelerometr leaves the switch for the final return, so every path through the function
    // returns a button.
    engine::Button& Scheme(ControlType type) const {
        switch (type) {
            case ControlType::Arrows:
                return *window->ArrowsControlButton;
            case ControlType::SteerWheel:
                return *window->SteerWheelControlButton;
            case ControlType::Accelerometr:
                break;
        }
        return *window->AccelerometrControlButton;
    }
    // The order is Arrows, SteerWheel, Accelerometr; the expected lists in the tests rely on it.
    std::vector<bool> Interactable() const {
        return {window->ArrowsControlButton->interactable, window->SteerWheelControlButton->interactable,
                window->AccelerometrControlButton->interactable};
    }

    // Declared first and so destroyed last, which keeps the directory in place for as long as the
    // engine and the store exist.
    testing_support::TempDir dir;
    engine::Engine engine;
    engine::SettingsStore store;
    PropertyLog* log = nullptr;
    SettingsUI* window = nullptr;
    engine::Button* menuButton = nullptr;
    int qualityWrites = 0, controlWrites = 0, muteWrites = 0;
};

TEST_F(SettingsUITest, TheFirstFrameShowsTheOptionsAndChangesNothing) {
    EXPECT_EQ(window->QualityDropDown->options, engine::QualitySettings::names());
    // The dropdown's index is the quality level itself, since its options are the engine's level
    // names in order.
    EXPECT_EQ(window->QualityDropDown->value(), 3);
    EXPECT_TRUE(window->MuteSoundToogle->isOn());
    // The seeded scheme is SteerWheel, so the middle button is the one that cannot be pressed.
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, false, true}));
    // Filling the controls with the current values must not trigger their change handlers. No
    // counter can be negative, so a sum of zero means that each is zero.
    EXPECT_EQ(qualityWrites + controlWrites + muteWrites, 0);
    EXPECT_TRUE(log->properties.empty());
    // The window is the settings: the way to them hides while it shows.
    EXPECT_FALSE(menuButton->gameObject().activeSelf());
    // Closing brings the menu button back at once, without a step in between.
    window->gameObject().SetActive(false);
    EXPECT_TRUE(menuButton->gameObject().activeSelf());
}

// Each change writes its option once and reports once, also after the window was closed and
// opened again (its listeners are made once).
TEST_F(SettingsUITest, EveryChangeWritesOnceAndReportsOnce) {
    // The second round runs after the window was hidden and shown again. Had that registered the
    // listeners a second time, the counts would be 2.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        Reset();
        // Each round picks a level that differs from the current one, 3 to 1 and then 1 to 4, so
        // there is a real change to report.
        const int level = opening == 0 ? 1 : 4;
        window->QualityDropDown->SetValue(level);
        EXPECT_EQ(qualityWrites, 1);
        EXPECT_EQ(store.GetInt("Quality"), level);
        EXPECT_EQ(log->properties,
                  (std::vector<std::pair<std::string, std::string>>{{"Quality", std::to_string(level)}}));

        Reset();
        // Goes from SteerWheel to Arrows and then to Accelerometr, so the button pressed is never
        // the disabled one.
        const ControlType scheme = opening == 0 ? ControlType::Arrows : ControlType::Accelerometr;
        Scheme(scheme).Press();
        EXPECT_EQ(controlWrites, 1);
        EXPECT_EQ(GameOptions::CurrentControl(), scheme);
        EXPECT_EQ(log->properties, (std::vector<std::pair<std::string, std::string>>{
                                       {"Controls", opening == 0 ? "Arrows" : "Accelerometr"}}));
        // Exactly the chosen scheme's button is the one that cannot be pressed.
        EXPECT_EQ(Interactable(), (std::vector<bool>{scheme != ControlType::Arrows, true,
                                                     scheme != ControlType::Accelerometr}));

        Reset();
        // Flips the toggle, from muted to audible in the first round and back in the second.
        // Unlike the other two options, this one reports no user property.
        window->MuteSoundToogle->SetIsOn(!window->MuteSoundToogle->isOn());
        EXPECT_EQ(muteWrites, 1);
        EXPECT_EQ(GameOptions::SoundIsMute(), window->MuteSoundToogle->isOn());
        EXPECT_TRUE(log->properties.empty());

        // A frame passes while the window is hidden and another once it shows again, so the next
        // round meets a window that has gone through both.
        window->gameObject().SetActive(false);
        engine.Step(1.0f / 60.0f);
        window->gameObject().SetActive(true);
        engine.Step(1.0f / 60.0f);
    }
}

}  // namespace
