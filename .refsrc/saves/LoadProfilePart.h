#pragma once
// The start-up step that makes a profile current: sign in, read the cloud or the device profile,
// move an offline profile into the cloud the first time a player signs in, then let the
// managers load from it. Execute() finishes when ProfileLoaded is set.
//
// The scene wires the save system, the analytics and the tire capacity (CheckDependencies lists
// them); a step created in code falls back to the save system's instance and the process's
// analytics.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/IntroPart.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "platform/IAnalytics.h"
#include "saves/Profile.h"

namespace Orrindale::Kestova::Saves {

class SaveSystem;

class LoadProfilePart : public Orrindale::Kestova::IntroPart {
    ENGINE_COMPONENT(LoadProfilePart)
public:
    engine::Routine Execute() override;
    void CheckDependencies() override;

    platform::IAnalytics* Analytics = nullptr;  // the process's analytics when not set
    engine::Ref<SaveSystem> Saves;              // the SaveSystem instance when not set
    std::uint8_t Tires = 0;                     // the tire configuration's capacity
    bool ProfileLoaded = false;
    // How long the start-up waits for the sign-in to answer (unscaled game seconds); then it goes
    // on as after a failed sign-in, and the session stays offline.
    static constexpr float kSignInTimeoutSeconds = 30.0f;
    float SignInTimeoutSeconds = kSignInTimeoutSeconds;
    bool deleteOfflineProfile = false;
    // The user properties "Controls" and "Quality"; by default read from the settings store
    // ("Control" as a control-scheme name, "Quality" as a number).
    std::function<std::string()> ControlsName;
    std::function<int()> QualityLevel;

private:
    void LoadOffline();
    void LoadOnline(const std::string& playerId);
    void Judge(std::shared_ptr<Profile> profile, bool ok, std::int32_t size, const std::string& playerId);
    void Migrated(bool ok);
    // Deletes a device copy that an earlier, interrupted migration had already uploaded.
    static void FinishEarlierMigration(const Profile& cloud);
    // After the upload: deletes the device copy when it succeeded; false when the copy stays.
    static bool FinishMigration(bool ok, const Profile* offlineFile);
    void Finish(const std::shared_ptr<Profile>& profile);
    void LogEvent(const std::string& name);

    bool signInAnswered_ = false;
    bool signInOk_ = false;
    std::shared_ptr<Profile> offlineFile_;  // the device profile whose file a migration deletes
};

}  // namespace Orrindale::Kestova::Saves
