#pragma once
// A car the player can drive: its identity, the drivable template with its physical configuration,
// paint and part options, and the parameters the menus rate it by. Parameter getters combine the
// base configuration with the upgrade stages the player has completed for this car; they read the
// current levels every time, nothing is cached.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "car/definition/CarColorPreset.h"
#include "car/definition/CarConfig.h"
#include "car/definition/CarTemplateData.h"
#include "car/definition/WingPreset.h"
#include "core/BaseRemoteConfig.h"
#include "core/balance/MultiplierSettings.h"
#include "engine/core/AssetReference.h"

class AssetFields;
class RemoteConfigRegistry;

class CarPreset : public BaseRemoteConfig {
    ENGINE_ASSET(CarPreset)
public:
    CarPreset() = default;
    CarPreset(const CarPreset&) = default;
    ~CarPreset() override = default;

    int m_Id = 0;
    std::string m_CarCaption;
    std::string m_CarModelForSelectMenu;  // model of the older selection screen, by name
    CarTemplateData m_CarTemplate;
    std::vector<CarColorPreset> m_AvailibleColors;
    std::vector<CarColorPreset> m_SecondaryColors;
    std::vector<CarColorPreset> m_TertiaryColors;
    std::vector<CarColorPreset> m_QuaternaryColors;
    std::vector<std::string> m_Wheels;  // wheel models, by the wheel builder's style name
    std::vector<std::shared_ptr<WingPreset>> m_Wings;
    std::string m_Description;
    int m_RequiredLevel = 0;
    std::uint16_t m_Customization = 0;
    std::string m_AchievementId;
    // This car's drift multiplier thresholds; unset means the regime default.
    engine::AssetReference<GameBalance::MultiplierSettings> MultiplierSettings;

    int Id() const { return m_Id; }
    const std::string& CarCaption() const { return m_CarCaption; }
    const std::string& CarModelForSelectMenu() const { return m_CarModelForSelectMenu; }
    const CarTemplateData& CarTemplate() const { return m_CarTemplate; }
    CarTemplateData& CarTemplate() { return m_CarTemplate; }
    const std::vector<CarColorPreset>& AvailibleColors() const { return m_AvailibleColors; }
    const std::vector<CarColorPreset>& SecondaryColors() const { return m_SecondaryColors; }
    const std::vector<CarColorPreset>& TertiaryColors() const { return m_TertiaryColors; }
    const std::vector<CarColorPreset>& QuaternaryColors() const { return m_QuaternaryColors; }
    const std::vector<std::string>& Wheels() const { return m_Wheels; }
    const std::vector<std::shared_ptr<WingPreset>>& Wings() const { return m_Wings; }
    const std::string& Description() const { return m_Description; }
    int RequiredLevel() const { return m_RequiredLevel; }
    std::uint16_t CustomizationPrice() const { return m_Customization; }
    void SetCustomizationPrice(std::uint16_t price) { m_Customization = price; }
    const std::string& AchievementId() const { return m_AchievementId; }

    const CarConfig& Config() const { return m_CarTemplate.Config; }
    CarConfig& Config() { return m_CarTemplate.Config; }
    float Mass() const { return m_CarTemplate.Mass; }

    // The five ratings, each the car's base value plus its upgrades (Config().Tuning(type)): the
    // least (no stage done), the most all stages add, and what the completed stages add now.
    float GetMin(CarTuningType type) const;
    float GetMaxUpgrade(CarTuningType type) const;
    float GetUpgrade(CarTuningType type) const;
    float GetMax(CarTuningType type) const { return GetMin(type) + GetMaxUpgrade(type); }
    float Get(CarTuningType type) const { return GetMin(type) + GetUpgrade(type); }

    // Power: engine torque per kilogram.
    float GetMinPower() const { return GetMin(CarTuningType::Power); }
    float GetMaxPowerUpgrade() const { return GetMaxUpgrade(CarTuningType::Power); }
    float GetPowerUpgrade() const { return GetUpgrade(CarTuningType::Power); }
    float GetMaxPower() const { return GetMax(CarTuningType::Power); }
    float GetPower() const { return Get(CarTuningType::Power); }
    // Speed: the final drive ratio.
    float GetMinSpeed() const { return GetMin(CarTuningType::TopSpeed); }
    float GetMaxSpeedUpgrade() const { return GetMaxUpgrade(CarTuningType::TopSpeed); }
    float GetSpeedUpgrade() const { return GetUpgrade(CarTuningType::TopSpeed); }
    float GetMaxSpeed() const { return GetMax(CarTuningType::TopSpeed); }
    float GetSpeed() const { return Get(CarTuningType::TopSpeed); }
    // Control: the steering lock in degrees.
    float GetMinControl() const { return GetMin(CarTuningType::Control); }
    float GetMaxControlUpgrade() const { return GetMaxUpgrade(CarTuningType::Control); }
    float GetControlUpgrade() const { return GetUpgrade(CarTuningType::Control); }
    float GetMaxControl() const { return GetMax(CarTuningType::Control); }
    float GetControl() const { return Get(CarTuningType::Control); }
    // Brakes: foot-brake torque per kilogram.
    float GetMinBrakes() const { return GetMin(CarTuningType::Braking); }
    float GetMaxBrakesUpgrade() const { return GetMaxUpgrade(CarTuningType::Braking); }
    float GetBrakesUpgrade() const { return GetUpgrade(CarTuningType::Braking); }
    float GetMaxBrakes() const { return GetMax(CarTuningType::Braking); }
    float GetBrakes() const { return Get(CarTuningType::Braking); }
    // Durability: hit points.
    float GetMinDurability() const { return GetMin(CarTuningType::Durability); }
    float GetMaxDurabilityUpgrade() const { return GetMaxUpgrade(CarTuningType::Durability); }
    float GetDurabilityUpgrade() const { return GetUpgrade(CarTuningType::Durability); }
    float GetMaxDurability() const { return GetMax(CarTuningType::Durability); }
    float GetDurability() const { return Get(CarTuningType::Durability); }

    // Coin multiplier: the car's own plus a share for every completed stage of any kind.
    float GetScoreMultiplierUpgrade() const;
    float GetScoreMultiplier() const { return Config().ScoreMultiplier + GetScoreMultiplierUpgrade(); }

    // A random secondary (type 1), tertiary (type 2) or primary (any other type) paint. An empty
    // list gives a plain white paint instead of failing.
    CarColorPreset GetRandomColor(int type) const;

    // "car_{id}_customization_price", "car_{id}_max_durability" and "car_{id}_score_multiplier",
    // each with the authored value as its default. The registry keeps pointers to this preset,
    // which must outlive it (car definitions live for the process).
    void RegisterRemoteKeys(RemoteConfigRegistry& registry);
    // Remote configuration: the keys above with the fields' values now as defaults, and back.
    void AddRemoteDefaults(RemoteConfigDefaults& defaults) override;
    void ApplyRemoteConfig(RemoteConfigReader& config) override;

    // Reads the fields the document names. Strict: a field of the wrong type or one this class does
    // not have throws std::invalid_argument naming it, so a typo in a car file is an error.
    void FromJson(const nlohmann::json& json) override;
    // Refuses (throws std::invalid_argument) a car that Validate finds fault with.
    void OnLoad() override;

    virtual void ReadJson(AssetFields& fields);
    // Problems that make the car undrivable or its ratings meaningless; empty when it is sound.
    virtual std::vector<std::string> Validate() const;

private:
    // What the rating of a type divides its configured numbers by: the mass for the per-kilogram
    // ones (power, brakes), else 1.
    float RatingDivisor(CarTuningType type) const;
};
