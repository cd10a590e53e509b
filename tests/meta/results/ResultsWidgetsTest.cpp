// The small widgets of the results: the coin flights and their batches, the balance they hold and
// roll, the trophy popup, and the bonus button's look with its remote keys.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/RemoteConfigReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/results/Balance.h"
#include "meta/results/BonusCoinsButton.h"
#include "meta/results/CoinParticle.h"
#include "meta/results/CoinParticles.h"
#include "meta/results/CurrencyParticles.h"
#include "meta/results/PendingTrophies.h"
#include "meta/results/TrophyPopup.h"
#include "race/BonusCoins.h"
#include "saves/PlayerProfile.h"
#include "saves/Profile.h"
#include "ui/base/RollingNumber.h"

using namespace Orrindale::Kestova;
using Saves::PlayerProfile;

namespace {

// Builds small widget trees by hand and drives them through an engine the fixture owns. This
// helper makes a 40 by 40 object under a given parent; the fixture uses it for one canvas, two
// endpoints and a pool of six coins. A test then attaches the component it checks, starts a flight
// or changes the profile's coins, steps the engine, and reads the texts and the arrival counters.
// Order matters: references are set before the step or activation that uses them, as the coins are
// made in the fixture's first step.
engine::GameObject& Widget(engine::GameObject* parent, const std::string& name, engine::Vector2 at = {0, 0}) {
    engine::GameObject& object = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = {40.0f, 40.0f};
    return object;
}

class ResultsWidgets : public testing::Test {
protected:
    void SetUp() override {
        // The widgets reach the profile through static calls, so one is set before a widget can
        // read a balance.
        PlayerProfile::SetCurrentProfile(Saves::Profile::OfflineProfile());
        canvas = &Widget(nullptr, "Canvas");
        canvas->GetComponent<engine::RectTransform>()->sizeDelta = {1280.0f, 720.0f};
        engine::GameObject& flightObject = Widget(canvas, "Flight");
        flightObject.GetComponent<engine::RectTransform>()->StretchToParent();
        flight = &flightObject.AddComponent<CoinParticles>();
        // Set before the first step, which makes this many coins. Six is less than two flights of
        // four, so the takeover test can run short of coins.
        flight->MaxParticles = 6;
        engine::GameObject& coin = Widget(&flightObject, "Coin");
        flight->Template = &coin.AddComponent<CoinParticle>();
        // The template is switched off and is not one of the six: the coins made from it are named
        // "Coin#1" to "Coin#6".
        coin.SetActive(false);
        from = Widget(canvas, "From", {-300.0f, -200.0f}).GetComponent<engine::RectTransform>();
        to = Widget(canvas, "To", {300.0f, 200.0f}).GetComponent<engine::RectTransform>();
        flight->OnFirstParticle.AddListener("test", [this] { ++firsts; });
        flight->OnEachParticle.AddListener("test", [this] { ++arrivals; });
        flight->OnLastParticle.AddListener("test", [this] { ++lasts; });
        engine.Step();  // the flight makes its coins
    }

    void StepSeconds(float seconds) { engine.StepSeconds(seconds); }

    // The raw pointers below only borrow objects made while this engine exists; none of them is
    // deleted here.
    engine::Engine engine;
    engine::GameObject* canvas = nullptr;
    CoinParticles* flight = nullptr;
    engine::RectTransform* from = nullptr;
    engine::RectTransform* to = nullptr;
    // Totals over all batches of the flight, so two flights in one test add up here.
    int firsts = 0, arrivals = 0, lasts = 0;
};

TEST_F(ResultsWidgets, AFlightsCoinsArriveOnceEachAndTellTheFirstAndTheLast) {
    ASSERT_EQ(flight->Particles().size(), 6u);
    EXPECT_EQ(flight->Particles()[0]->gameObject().name(), "Coin#1");
    EXPECT_EQ(flight->Particles()[5]->gameObject().name(), "Coin#6");
    flight->Play(4, from, to);
    // The first flight took batch 0, so the next one would be batch 1.
    EXPECT_EQ(flight->NextBatch, 1);
    // Six seconds outlast the whole flight, so the counts below are final.
    StepSeconds(6.0f);
    EXPECT_EQ(firsts, 1);
    EXPECT_EQ(arrivals, 4);
    EXPECT_EQ(lasts, 1);
    for (const auto& coin : flight->Particles()) EXPECT_FALSE(coin->gameObject().activeSelf());
    const engine::Vector3 target = flight->CentreOf(*to);
    // A coin that is switched off stays where it landed, so the fourth coin can still be compared
    // with the target.
    EXPECT_EQ(flight->Particles()[3]->Position(), target);
}

TEST_F(ResultsWidgets, AFlightThatTakesOverFlyingCoinsCountsThemForTheirOwnBatch) {
    // Six coins in all: the second flight of four takes two of the first's on their way.
    flight->Play(4, from, to);
    flight->Play(4, from, to);
    // Two flights of four need eight coins and there are six, so 8 - 6 = 2 are taken from batch 0
    // and count as arrived there.
    EXPECT_EQ(flight->Batches[0].Current, 2) << "two of the first batch counted as arrived";
    StepSeconds(6.0f);
    EXPECT_EQ(firsts, 2);
    EXPECT_EQ(lasts, 2) << "both batches end, so no balance stays held";
    // Two coins counted at the takeover, the first batch's other two and the second batch's four:
    // 2 + 2 + 4 = 8.
    EXPECT_EQ(arrivals, 8);
}

TEST_F(ResultsWidgets, TheBalanceHoldsTheOldAmountUntilTheCoinsLandThenRollsToTheNew) {
    engine::GameObject& header = Widget(canvas, "Coins");
    auto& coins = header.AddComponent<Coins>();
    engine::Text& amount = Widget(&header, "Amount").AddComponent<engine::Text>();
    coins.Amount = &amount;
    auto& rolling = header.AddComponent<RollingNumber>();
    rolling.Display = &amount;
    coins.Rolling = &rolling;
    coins.ParticlesTarget = to;
    auto& currency = header.AddComponent<CurrencyParticles>();
    currency.Balance = &coins;
    currency.Particles = flight;
    int rolls = 0;
    currency.OnRollStart.AddListener("test", [&] { ++rolls; });

    PlayerProfile::Coins() = 1200;
    engine.Step();
    EXPECT_EQ(amount.text, "1 200");
    // The hold must come before the profile changes; otherwise the next step would already show 4
    // 500.
    currency.Delay();
    PlayerProfile::Coins() = 4500;
    engine.Step();
    EXPECT_EQ(amount.text, "1 200") << "held";
    currency.Play(from, 5);
    EXPECT_TRUE(currency.Flying());
    ASSERT_EQ(firsts, 0);
    // Stops on the frame the first coin lands, because the roll it starts is short and must be
    // seen under way. The limit of 600 frames turns a flight that does not land into a failed
    // check instead of an endless loop.
    for (int frame = 0; frame < 600 && firsts == 0; ++frame) engine.Step();
    ASSERT_EQ(firsts, 1);
    // The roll starts with the first coin, while the others are still in the air.
    EXPECT_EQ(rolls, 1);
    EXPECT_NE(amount.text, "4 500") << "rolling over half a second";
    StepSeconds(6.0f);
    EXPECT_FALSE(currency.Flying());
    // With the last coin down and the roll finished, the hold is released, and the next change of
    // the profile shows without a flight.
    EXPECT_FALSE(coins.IsAnimated);
    EXPECT_EQ(amount.text, "4 500");
    PlayerProfile::Coins() = 4600;
    engine.Step();
    EXPECT_EQ(amount.text, "4 600") << "following the profile again";
}

TEST_F(ResultsWidgets, TheTrophyPopupShowsTheBestTrophyInItsAuthoredFormatAndRollsItsBalance) {
    engine::GameObject& root = Widget(canvas, "TrophyPopup");
    auto& popup = root.AddComponent<TrophyPopup>();
    popup.Name = &Widget(&root, "Name").AddComponent<engine::Text>();
    // The text on the label at the first opening is the format; {0} is replaced by the trophy's
    // name.
    popup.Name->text = "{0} TROPHY";
    popup.Reward = &Widget(&root, "Reward").AddComponent<engine::Text>();
    popup.Trophy = &Widget(&root, "Trophy").AddComponent<engine::Image>();
    popup.Button = &Widget(&root, "Button").AddComponent<engine::Button>();
    engine::GameObject& balance = Widget(&root, "Balance");
    auto& rolling = balance.AddComponent<RollingNumber>();
    rolling.Display = &balance.AddComponent<engine::Text>();
    popup.Balance = &rolling;
    popup.Particles = flight;
    popup.Origin = from;
    popup.Target = to;
    root.SetActive(false);
    int landed = 0;
    popup.CoinsLanded.AddListener("test", [&] { ++landed; });

    PendingTrophies won;
    won.Items = {{Trophy::Bronze, 100}, {Trophy::Silver, 200}, {Trophy::Gold, 400}};
    // The total is given, 100 + 200 + 400, and the popup shows it as the reward.
    won.TotalReward = 700;
    PlayerProfile::Coins() = 1000;  // the rewards are already in
    popup.Open(won);
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_EQ(popup.Name->text, "GOLD TROPHY");
    EXPECT_EQ(popup.Trophy->color, popup.Gold);
    EXPECT_EQ(popup.Reward->text, "700");
    // 1000 in the profile less the 700 won gives 300, from which the coins roll the balance back
    // up to 1 000.
    EXPECT_EQ(rolling.text(), "300") << "the balance before the trophies paid";
    StepSeconds(6.0f);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(rolling.text(), "1 000");
    popup.Button->Press();
    EXPECT_FALSE(popup.IsOpen());

    // The format is the one authored, not what the last opening wrote.
    won.Items = {{Trophy::Silver, 200}};
    popup.Open(won);
    // Had the format been read again from the label, it would be "GOLD TROPHY" with no {0} left to
    // fill.
    EXPECT_EQ(popup.Name->text, "SILVER TROPHY");
}

// A server that sends the bonus button's text and colours.
class BonusServer : public RemoteConfigReader {
public:
    // The transparent comparison lets find and count take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> values;
    void ApplyFloat(std::string_view, float&) override {}
    void ApplyUShort(std::string_view, std::uint16_t&) override {}
    void ApplyUInt(std::string_view, std::uint32_t&) override {}
    void ApplyInt(std::string_view, std::int32_t&) override {}
    void ApplyByte(std::string_view, std::uint8_t&) override {}
    void ApplyBool(std::string_view, bool&) override {}
    // A key that was not sent leaves the field as it is, which is how the defaults survive.
    void ApplyString(std::string_view key, std::string& field) override {
        if (const auto it = values.find(key); it != values.end()) field = it->second;
    }
    // Whatever text was sent, the colour is this fixed one, so a test needs only the key to be
    // present.
    void ApplyColor(std::string_view key, engine::Color32& field) override {
        if (values.count(key) != 0) field = {10, 20, 30, 255};
    }
    std::string ValueText(std::string_view key) const override {
        const auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
};

TEST_F(ResultsWidgets, TheBonusButtonTakesItsLookFromTheBonusAndItsRemoteKeys) {
    ::BonusCoins config;
    BonusServer server;
    server.values = {{"bonus_coins_button_label_text", "DOUBLE IT"},
                     {"bonus_coins_button_pressed_color", "x"}};
    config.ApplyRemoteConfig(server);
    EXPECT_EQ(config.ButtonLabelText, "DOUBLE IT");
    EXPECT_EQ(config.ButtonPressedColor, engine::Color32(10, 20, 30, 255));
    EXPECT_EQ(config.ButtonNormalColor, engine::Color32(255, 176, 32, 255)) << "not sent: kept";

    engine::GameObject& object = Widget(canvas, "BonusCoins");
    // Switched off while it is wired, so the look is applied at the activation below, when label,
    // content and config are set.
    object.SetActive(false);
    auto& button = object.AddComponent<engine::Button>();
    const engine::Color disabled = button.colors.disabled;
    auto& look = object.AddComponent<BonusCoinsButton>();
    look.Button = &button;
    look.Label = &Widget(&object, "Caption").AddComponent<engine::Text>();
    engine::Image& icon = Widget(&object, "Icon").AddComponent<engine::Image>();
    // Both entries take the label's colour, the icon as well as the text.
    look.Content = {look.Label.get(), &icon};
    look.Config = &config;
    object.SetActive(true);
    EXPECT_EQ(look.Label->text, "DOUBLE IT");
    EXPECT_EQ(icon.color, config.ButtonLabelColor.ToColor());
    EXPECT_EQ(button.colors.normal, config.ButtonNormalColor.ToColor());
    EXPECT_EQ(button.colors.highlighted, button.colors.normal);
    EXPECT_EQ(button.colors.selected, button.colors.normal);
    EXPECT_EQ(button.colors.pressed, config.ButtonPressedColor.ToColor());
    // The look leaves the disabled colour alone, so it is compared with the one noted before the
    // component was added.
    EXPECT_EQ(button.colors.disabled, disabled);
}

}  // namespace
