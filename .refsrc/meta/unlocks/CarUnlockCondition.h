#pragma once
// How a car is unlocked on the car screen, made from the car definition's "Unlock" data. Four
// kinds: Free (always), BuyWithCoins and BuyWithGoldBars (a price), CategoryTrophies (a number of
// trophies of one kind in a category). Check says whether the player can pay or meets it now;
// OnUnlock charges the price, checked and charged in one step, so a stale button or two presses in
// one frame can never take more than the player holds (false: nothing was charged).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "meta/unlocks/Trophy.h"

namespace Orrindale::Kestova {

namespace Data {
struct CarUnlockData;
}
class TrackCategory;
class UnlockButton;

class CarUnlockCondition {
public:
    virtual ~CarUnlockCondition() = default;

    virtual bool Check() const = 0;
    virtual void UpdateButton(UnlockButton& button, bool eligeble) const = 0;
    virtual bool OnUnlock() const = 0;
    // The kind's name, as analytics reports it ("Free", "BuyWithCoins", ...).
    virtual std::string_view Type() const = 0;

    // The condition the data describes; null for no condition (an empty Kind) or an unknown one,
    // which is logged with `carName`. A CategoryTrophies condition names its category by asset
    // name or Name; one that names no known category is logged too and never met.
    static std::unique_ptr<CarUnlockCondition> From(const Data::CarUnlockData& data,
                                                    std::string_view carName);
};

class Free final : public CarUnlockCondition {
public:
    bool Check() const override { return true; }
    void UpdateButton(UnlockButton& button, bool eligeble) const override;
    bool OnUnlock() const override { return true; }
    std::string_view Type() const override { return "Free"; }
};

class BuyWithCoins final : public CarUnlockCondition {
public:
    std::uint32_t Cost = 0;
    std::string Icon = "coin";

    bool Check() const override;
    void UpdateButton(UnlockButton& button, bool eligeble) const override;
    bool OnUnlock() const override;
    std::string_view Type() const override { return "BuyWithCoins"; }
};

class BuyWithGoldBars final : public CarUnlockCondition {
public:
    std::uint32_t Cost = 0;
    std::string Icon = "goldbar";

    bool Check() const override;
    void UpdateButton(UnlockButton& button, bool eligeble) const override;
    bool OnUnlock() const override;
    std::string_view Type() const override { return "BuyWithGoldBars"; }
};

class CategoryTrophies final : public CarUnlockCondition {
public:
    const TrackCategory* Category = nullptr;
    ::Orrindale::Kestova::Trophy Trophy = ::Orrindale::Kestova::Trophy::Gold;
    std::uint8_t Count = 0;
    std::string Icon = "trophy";

    bool Check() const override;
    void UpdateButton(UnlockButton& button, bool eligeble) const override;
    bool OnUnlock() const override { return true; }
    std::string_view Type() const override { return "CategoryTrophies"; }
};

}  // namespace Orrindale::Kestova
