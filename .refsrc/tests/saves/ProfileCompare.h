/*
 * Compares two profiles field by field, for tests that expect the same stored content in both.
 * Plain values and value lists are compared directly; lists that hold their entries through
 * pointers are compared by size first and then entry by entry. A stored field added to Profile
 * needs a line here too, or a difference in it goes unnoticed.
 */
#pragma once
// Field-by-field comparison of everything the profile file stores.
#include <gtest/gtest.h>

#include "saves/Profile.h"

namespace testing_support {

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function, so
// the calling test carries on unless it checks for the failure itself.
inline void ExpectSameStoredFields(const Orrindale::Kestova::Saves::Profile& a,
                                   const Orrindale::Kestova::Saves::Profile& b) {
    EXPECT_EQ(a.PlayerId, b.PlayerId);
    EXPECT_EQ(a.Created, b.Created);
    EXPECT_EQ(a.TimePlayed, b.TimePlayed);
    EXPECT_EQ(a.Coins, b.Coins);
    EXPECT_EQ(a.GoldBars, b.GoldBars);
    EXPECT_EQ(a.LastCarId, b.LastCarId);
    EXPECT_EQ(a.Tires, b.Tires);
    EXPECT_EQ(a.TireHealth, b.TireHealth);
    EXPECT_EQ(a.FreeTireCountdown, b.FreeTireCountdown);
    EXPECT_EQ(a.FreeCoinsClaimed, b.FreeCoinsClaimed);
    EXPECT_EQ(a.FreeCoinsLastClaimAt, b.FreeCoinsLastClaimAt);
    EXPECT_EQ(a.DailyBonusDays, b.DailyBonusDays);
    EXPECT_EQ(a.DailyBonusLastAt, b.DailyBonusLastAt);
    EXPECT_EQ(a.DailyBonusRewardsClaimed, b.DailyBonusRewardsClaimed);
    EXPECT_EQ(a.DailyBonusDoublesClaimed, b.DailyBonusDoublesClaimed);
    EXPECT_EQ(a.DailyBonusTotalRewardsClaimed, b.DailyBonusTotalRewardsClaimed);
    EXPECT_EQ(a.DailyBonusTotalDoublesClaimed, b.DailyBonusTotalDoublesClaimed);
    EXPECT_EQ(a.DailyTasks.Timestamp, b.DailyTasks.Timestamp);
    EXPECT_EQ(a.DailyTasks.Rerolls, b.DailyTasks.Rerolls);
    // Stops on different sizes, since the loop below indexes both lists by the length of the
    // first.
    ASSERT_EQ(a.DailyTasks.Tasks.size(), b.DailyTasks.Tasks.size());
    for (std::size_t i = 0; i < a.DailyTasks.Tasks.size(); ++i)
        EXPECT_EQ(*a.DailyTasks.Tasks[i], *b.DailyTasks.Tasks[i]) << "task " << i;
    EXPECT_EQ(a.Wheelspins, b.Wheelspins);
    EXPECT_EQ(a.TrackEventTicket, b.TrackEventTicket);
    EXPECT_EQ(a.FirstEventAt, b.FirstEventAt);
    EXPECT_EQ(a.UnlockedCars, b.UnlockedCars);
    EXPECT_EQ(a.UnlockedTrackCategories, b.UnlockedTrackCategories);
    EXPECT_EQ(a.UnlockedTracks, b.UnlockedTracks);
    // The entries are compared through their pointers; comparing the lists themselves would
    // compare addresses, which differ between two profiles even when the content is equal.
    ASSERT_EQ(a.Records.size(), b.Records.size());
    for (std::size_t i = 0; i < a.Records.size(); ++i)
        EXPECT_EQ(*a.Records[i], *b.Records[i]) << "record " << i;
    // Only the number of entries is compared, as the written bytes hold no statistics entries.
    EXPECT_EQ(a.Statistics.size(), b.Statistics.size());
    EXPECT_EQ(a.Purchases, b.Purchases);
    EXPECT_EQ(a.Trophies, b.Trophies);
    ASSERT_EQ(a.PendingUnlocks.size(), b.PendingUnlocks.size());
    for (std::size_t i = 0; i < a.PendingUnlocks.size(); ++i)
        EXPECT_EQ(*a.PendingUnlocks[i], *b.PendingUnlocks[i]);
    EXPECT_EQ(a.CustomRaceTickets, b.CustomRaceTickets);
    ASSERT_EQ(a.CarUpgrades.size(), b.CarUpgrades.size());
    for (std::size_t i = 0; i < a.CarUpgrades.size(); ++i) EXPECT_EQ(*a.CarUpgrades[i], *b.CarUpgrades[i]);
    // Compares four fields instead of whole entries. Duration is left out, so a difference in it
    // does not fail here.
    ASSERT_EQ(a.PendingCarUpgrades.size(), b.PendingCarUpgrades.size());
    for (std::size_t i = 0; i < a.PendingCarUpgrades.size(); ++i) {
        EXPECT_EQ(a.PendingCarUpgrades[i]->CarId, b.PendingCarUpgrades[i]->CarId);
        EXPECT_EQ(a.PendingCarUpgrades[i]->Type, b.PendingCarUpgrades[i]->Type);
        EXPECT_EQ(a.PendingCarUpgrades[i]->Stage, b.PendingCarUpgrades[i]->Stage);
        EXPECT_EQ(a.PendingCarUpgrades[i]->StartedAt, b.PendingCarUpgrades[i]->StartedAt);
    }
    EXPECT_EQ(a.CarCustomizationsIds, b.CarCustomizationsIds);
    EXPECT_EQ(a.CarCustomizationsIdsOnWay, b.CarCustomizationsIdsOnWay);
}

}  // namespace testing_support
