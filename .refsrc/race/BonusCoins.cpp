/*
 * Computes the bonus coins and loads the tunable fields from the asset's JSON and from remote
 * configuration. RegisterRemoteKeys ties each remote key to its field, and both remote calls build
 * a short-lived registry from that one list: one publishes the present values as defaults, the
 * other reads new values into the fields. A key added there therefore works in both directions.
 */
#include "race/BonusCoins.h"

#include "core/RemoteConfigRegistry.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "race/CarStatisticsDriftRegime.h"

int BonusCoins::Calculate(float score) const {
    // With the default multiplier of 1.25, a score of 101 gives 126.25 and so 126 coins.
    return CarStatisticsDriftRegime::TruncToInt(ScoreMultiplier * score);
}

void BonusCoins::FromJson(const nlohmann::json& json) {
    engine::ReadNumber(json, "ScoreMultiplier", ScoreMultiplier, 0.0f, 100.0f);
    if (const auto text = json.find("ButtonLabelText"); text != json.end() && text->is_string())
        ButtonLabelText = text->get<std::string>();
    const auto colour = [&](const char* key, engine::Color32& field) {
        const auto value = json.find(key);
        if (value == json.end()) return;
        // Read into a copy, so a throw part way through leaves the field as it was.
        engine::Color read = field.ToColor();
        try {
            engine::ReadColor(*value, read);
        } catch (const std::exception&) {
            engine::Log::Warning(std::string("BonusCoins: ") + key +
                                 " is not a colour; it keeps its default");
            return;
        }
        field = engine::Color32::FromColor(read);
    };
    colour("ButtonLabelColor", ButtonLabelColor);
    colour("ButtonNormalColor", ButtonNormalColor);
    colour("ButtonPressedColor", ButtonPressedColor);
}

void BonusCoins::RegisterRemoteKeys(RemoteConfigRegistry& registry) {
    // The setters test this Ref before each write, so one run with an empty Ref does nothing.
    engine::Ref<BonusCoins> self(*this);
    registry.AddFloat("bonus_coins_score_multiplier", ScoreMultiplier, [self](float v) {
        if (self) self->ScoreMultiplier = v;
    });
    registry.AddString("bonus_coins_button_label_text", ButtonLabelText, [self](const std::string& v) {
        if (self) self->ButtonLabelText = v;
    });
    // The pointer to member serves both to read the present value and to name the field to write
    // later. The inner setter copies self and field, since it must not refer to this helper's
    // locals.
    const auto colour = [&](const char* key, engine::Color32 BonusCoins::*field) {
        registry.AddColor(key, this->*field, [self, field](engine::Color32 v) {
            if (self) self.get()->*field = v;
        });
    };
    colour("bonus_coins_button_label_color", &BonusCoins::ButtonLabelColor);
    colour("bonus_coins_button_normal_color", &BonusCoins::ButtonNormalColor);
    colour("bonus_coins_button_pressed_color", &BonusCoins::ButtonPressedColor);
}

void BonusCoins::AddRemoteDefaults(RemoteConfigDefaults& defaults) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Publish(defaults);
}

void BonusCoins::ApplyRemoteConfig(RemoteConfigReader& config) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Read(config);
}
