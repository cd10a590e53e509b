/*
 * Keeps a local copy of the player's achievements, with List holding the records and Index mapping
 * an id to its position there. LoadAchievements fills both from an asynchronous answer, and Unlock
 * looks ids up in them, so an unlock made before the records arrive does nothing.
 */
#include "services/play/AchievementSystem.h"

#include "engine/core/Log.h"

namespace Orrindale::Kestova::Services {

bool AchievementSystem::IsAuth() {
    platform::IPlayServices* services = platform::IPlayServices::Current();
    return services != nullptr && services->IsAuthenticated();
}

void AchievementSystem::LoadAchievements() {
    Loaded = false;
    List.clear();
    Index.clear();
    const int generation = ++generation_;
    if (!IsAuth()) {
        Loaded = true;
        return;
    }
    platform::IPlayServices::Current()->LoadAchievements(
        [this, generation](const std::string& error,
                           const std::vector<platform::AchievementRecord>& records) {
            if (generation != generation_) return;
            if (!error.empty()) engine::Log::Warning("Achievements failed to load: " + error);
            for (const platform::AchievementRecord& record : records) {
                // The size before the push is the position the record is about to take: with two
                // records in List, the third gets 2.
                Index[record.Id] = static_cast<int>(List.size());
                List.push_back(record);
            }
            Loaded = true;
        });
}

void AchievementSystem::Unlock(const std::string& id) {
    if (id.empty()) return;
    auto found = Index.find(id);
    if (found == Index.end()) return;
    const int at = found->second;
    if (at < 0 || at >= static_cast<int>(List.size()) || List[at].Completed || !IsAuth()) return;
    ++reports_;
    const int generation = generation_;
    // The position is only meaningful for the List of this generation, since after a reload it
    // could belong to another achievement. A refused report leaves the record open, so a later
    // Unlock can try again.
    platform::IPlayServices::Current()->ReportProgress(id, 100.0, [this, generation, at](bool success) {
        if (success && generation == generation_ && at < static_cast<int>(List.size())) {
            List[at].Completed = true;
            List[at].PercentCompleted = 100.0;
        }
    });
}

}  // namespace Orrindale::Kestova::Services
