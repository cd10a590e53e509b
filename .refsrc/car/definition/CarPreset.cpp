/*
 * Loads a car definition, checks it, rates it for the menus and lets remote configuration override
 * some of its values. FromJson reads the fields strictly through ReadJson, and OnLoad then turns
 * whatever Validate reports into one exception, so it has to run after the fields are read. The
 * ratings are computed on demand from the configuration and the car's upgrade levels, which are
 * looked up by m_Id. One list of remote keys, built by RegisterRemoteKeys, serves both publishing
 * defaults and reading values back.
 */
#include "car/definition/CarPreset.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "car/definition/AssetFields.h"
#include "car/definition/CarJson.h"
#include "car/definition/CarUpgradeLevels.h"
#include "core/RemoteConfigRegistry.h"
#include "engine/math/Random.h"

// Base and increases are divided alike, so GetMin plus GetUpgrade stays in one unit: 150 Nm in a
// 1000 kg car rates 0.15, and a stage of 15 Nm adds 0.015. Validate demands a positive mass, which
// keeps this from dividing by zero.
float CarPreset::RatingDivisor(CarTuningType type) const {
    return type == CarTuningType::Power || type == CarTuningType::Braking ? Mass() : 1.0f;
}

// These base fields must match the ones the Effective getters of CarConfig add the same track to,
// or the menus would rate something other than what is driven.
float CarPreset::GetMin(CarTuningType type) const {
    const CarConfig& config = Config();
    float base = 0.0f;
    switch (type) {
        case CarTuningType::Power:
            base = config.MaxMotorTorque;
            break;
        case CarTuningType::TopSpeed:
            base = config.MainRatio;
            break;
        case CarTuningType::Control:
            base = config.MaxSteerAngle;
            break;
        case CarTuningType::Braking:
            base = config.MaxBrakeTorque;
            break;
        case CarTuningType::Durability:
            base = config.MaxDurability;
            break;
    }
    return base / RatingDivisor(type);
}
float CarPreset::GetMaxUpgrade(CarTuningType type) const {
    return Config().Tuning(type).TotalIncrease() / RatingDivisor(type);
}
float CarPreset::GetUpgrade(CarTuningType type) const {
    return Config().Tuning(type).CurrentIncrease(m_Id) / RatingDivisor(type);
}

// With 0.1 per upgrade, three completed stages add 0.3, whichever tracks they belong to.
float CarPreset::GetScoreMultiplierUpgrade() const {
    return Config().ScoreMultiplierPerUpgrade * static_cast<float>(CarUpgradeLevels::Total(m_Id));
}

// Quaternary paints have no type number here, so type 3 draws from the primary list like any other
// value.
CarColorPreset CarPreset::GetRandomColor(int type) const {
    const std::vector<CarColorPreset>& list = type == 1   ? m_SecondaryColors
                                              : type == 2 ? m_TertiaryColors
                                                          : m_AvailibleColors;
    if (list.empty()) return CarColorPreset{};
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// The id is part of each key, as in "car_7_max_durability", so m_Id must be read before this runs.
// The callbacks write into this preset.
void CarPreset::RegisterRemoteKeys(RemoteConfigRegistry& registry) {
    const auto key = [this](const char* name) { return fmt::format("car_{}_{}", m_Id, name); };
    registry.AddUShort(key("customization_price"), m_Customization,
                       [this](std::uint16_t v) { SetCustomizationPrice(v); });
    // The bounds follow the asset's own rules: durability has to be positive, as in Validate,
    // while a score multiplier may be 0, as in ReadCarConfig.
    registry.AddFloat(
        key("max_durability"), Config().MaxDurability, [this](float v) { Config().MaxDurability = v; },
        RemoteConfigRule::Above(0));
    registry.AddFloat(
        key("score_multiplier"), Config().ScoreMultiplier, [this](float v) { Config().ScoreMultiplier = v; },
        RemoteConfigRule::AtLeast(0));
}

// Finish is left to FromJson, so an override can read keys of its own before unread ones are
// refused.
void CarPreset::ReadJson(AssetFields& f) {
    f.Read("m_Id", m_Id);
    f.Read("m_CarCaption", m_CarCaption);
    f.Read("m_CarModelForSelectMenu", m_CarModelForSelectMenu);
    f.ReadObject("m_CarTemplate", [this](AssetFields& t) { ReadCarTemplate(t, m_CarTemplate); });
    ReadColorList(f, "m_AvailibleColors", m_AvailibleColors);
    ReadColorList(f, "m_SecondaryColors", m_SecondaryColors);
    ReadColorList(f, "m_TertiaryColors", m_TertiaryColors);
    ReadColorList(f, "m_QuaternaryColors", m_QuaternaryColors);
    f.Read("m_Wheels", m_Wheels);
    f.ReadList("m_Wings", m_Wings, [](AssetFields& w, std::shared_ptr<WingPreset>& wing) {
        // ReadList starts each item as a null pointer, so the wing must be created before ReadWing
        // fills it. Validate also relies on this, as it dereferences every wing.
        wing = std::make_shared<WingPreset>();
        ReadWing(w, *wing);
    });
    f.Read("m_Description", m_Description);
    f.Read("m_RequiredLevel", m_RequiredLevel, {0, 1000});
    f.Read("m_Customization", m_Customization);
    f.Read("m_AchievementId", m_AchievementId);
    if (const nlohmann::json* v = f.Get("MultiplierSettings")) {
        if (!v->is_string()) f.Fail("MultiplierSettings", "expected the path of a multiplier settings asset");
        // A path that is not empty must yield an asset. An empty one is accepted if Load succeeds,
        // and the reference then stays unset.
        if (!MultiplierSettings.Load(v->get<std::string>()) ||
            (!MultiplierSettings && !v->get<std::string>().empty()))
            f.Fail("MultiplierSettings", "no multiplier settings at '" + v->get<std::string>() + "'");
    }
}

void CarPreset::FromJson(const nlohmann::json& json) {
    AssetFields fields(json, "");
    // Get also marks the key as read; without this call Finish would refuse it as unknown.
    fields.Get("type");  // the loader has chosen the class by it
    ReadJson(fields);
    fields.Finish();
}

// All problems go into one message, such as "CarCaption is empty; Mass must be positive", so an
// asset can be corrected in one pass.
void CarPreset::OnLoad() {
    const std::vector<std::string> problems = Validate();
    if (problems.empty()) return;
    std::string text = problems.front();
    for (size_t i = 1; i < problems.size(); ++i) text += "; " + problems[i];
    throw std::invalid_argument(text);
}

// Collects problems instead of stopping at the first. The tests are written as !(x > 0) rather
// than x <= 0 so that a NaN, which fails every comparison, is reported too.
std::vector<std::string> CarPreset::Validate() const {
    std::vector<std::string> problems;
    const auto bad = [&problems](std::string text) { problems.push_back(std::move(text)); };
    const CarTemplateData& t = m_CarTemplate;
    const CarConfig& c = t.Config;
    if (m_Id < 0 || m_Id > 0xFFFF) bad(fmt::format("Id {} does not fit the profile's 16-bit car ids", m_Id));
    if (m_CarCaption.empty()) bad("CarCaption is empty");
    if (!(t.Mass > 0.0f)) bad("Mass must be positive");
    if (c.GearsRatio.empty()) bad("GearsRatio is empty");
    for (size_t i = 0; i < c.GearsRatio.size(); ++i) {
        if (!(c.GearsRatio[i] > 0.0f)) bad(fmt::format("GearsRatio[{}] must be positive", i));
        // Strictly falling ratios: 3.2, 2.1, 2.1 is reported at index 2.
        if (i > 0 && !(c.GearsRatio[i] < c.GearsRatio[i - 1]))
            bad(fmt::format("GearsRatio[{}] must be below the gear before it", i));
    }
    if (!(c.MainRatio > 0.0f)) bad("MainRatio must be positive");
    // Reverse drives backwards because the throttle is negative there, so its ratio is positive.
    if (!(c.ReversGearRatio > 0.0f)) bad("ReversGearRatio must be positive");
    // Only a negative total can lower the drive, so a positive one counts as 0: 4.0 with -4.5
    // gives -0.5 and is refused. A bad MainRatio was reported above and is not reported twice.
    if (c.MainRatio > 0.0f && !(c.MainRatio + std::min(0.0f, c.TopSpeed.TotalIncrease()) > 0.0f))
        bad("TopSpeed stages take the final drive to zero or below");
    if (c.MotorTorqueFromRpmCurve.Length() < 2) bad("MotorTorqueFromRpmCurve needs at least two keys");
    // The defaults pass: 700 < 4500 < 6500 < 6800 <= 7000. For the shift check that follows,
    // ratios 3.0 then 2.0 drop 6500 to about 4333, below 4500, and are refused; 3.0 then 2.4 land
    // at 5200 and pass.
    if (!(c.MinRPM < c.RpmToPrevGear && c.RpmToPrevGear < c.RpmToNextGear && c.RpmToNextGear < c.CutOffRPM &&
          c.CutOffRPM <= c.MaxRPM))
        bad("engine speeds must rise MinRPM < RpmToPrevGear < RpmToNextGear < CutOffRPM <= MaxRPM");
    // After an up-shift the engine speed falls by the ratio step; landing below RpmToPrevGear would
    // shift straight back down and the box would hunt between the two gears.
    for (size_t i = 1; i < c.GearsRatio.size(); ++i)
        if (c.GearsRatio[i - 1] > 0.0f &&
            !(c.RpmToNextGear * c.GearsRatio[i] / c.GearsRatio[i - 1] > c.RpmToPrevGear))
            bad(fmt::format("RpmToPrevGear must lie below the engine speed after shifting into gear {}",
                            i + 1));
    if (!(c.MaxMotorTorque > 0.0f)) bad("MaxMotorTorque must be positive");
    if (!(c.MaxBrakeTorque > 0.0f)) bad("MaxBrakeTorque must be positive");
    if (!(c.MaxDurability > 0.0f)) bad("MaxDurability must be positive");
    if (!(t.Body.WheelRadius > 0.0f)) bad("Body.WheelRadius must be positive");
    if (!(t.Body.WheelBase > 0.0f && t.Body.WheelBase < t.Body.Length))
        bad("Body.WheelBase must lie within the body");
    for (const auto& wing : m_Wings)
        if (wing->Mesh.Style != "Blade" && wing->Mesh.Style != "Ducktail")
            bad("wing style '" + wing->Mesh.Style + "' is neither Blade nor Ducktail");
    return problems;
}

// The registry lives only for this call, so its callbacks cannot outlast the preset. Defaults are
// the current field values, so calling this after ApplyRemoteConfig would publish the overridden
// ones.
void CarPreset::AddRemoteDefaults(RemoteConfigDefaults& defaults) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Publish(defaults);
}

void CarPreset::ApplyRemoteConfig(RemoteConfigReader& config) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Read(config);
}
