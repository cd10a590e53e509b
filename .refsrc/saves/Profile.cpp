/*
 * Builds a player's profile object, ties it to an owner id and turns that id into the directory
 * where its file belongs. Both factories go through SetUserId, which gets a bounded name from
 * DirectoryNameFor and derives the current and earlier paths from it. Nothing here creates
 * directories or reads save contents; the scan for device owners looks only at names and file
 * types.
 */
#include "saves/Profile.h"

#include "engine/storage/DataDirectory.h"
#include "engine/storage/FileNames.h"
#include "saves/SaveClock.h"

namespace Orrindale::Kestova::Saves {

std::shared_ptr<Profile> Profile::OnlineProfile(const std::string& id) {
    auto p = std::make_shared<Profile>();
    p->SetUserId(id);
    return p;
}

std::shared_ptr<Profile> Profile::OfflineProfile() {
    auto p = std::make_shared<Profile>();
    // The scan is passed as a function, not as a result, so it runs only if the callee calls it.
    p->SetUserId(engine::DataDirectory::DeviceUniqueIdentifier(&Profile::DeviceProfileOwners));
    return p;
}

namespace {
std::string UnboundedDirectoryName(const std::string& userId) {
    bool safe = !userId.empty() && userId.size() <= 64 && userId != "." && userId != "..";
    for (char c : userId) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_' || c == '.';
        if (!ok) safe = false;
    }
    if (safe) return userId;
    // Hex doubles the length: "a/b" becomes "+612f62", and an empty id becomes a bare "+".
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = "+";
    // Unsigned, because a negative char shifted right would index before kHex.
    for (unsigned char c : userId) {
        name.push_back(kHex[c >> 4]);
        name.push_back(kHex[c & 15]);
    }
    return name;
}

// The temporary file alone is enough; a failed lookup reads as false.
bool HoldsProfile(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "profile.ktvr", ec) ||
           std::filesystem::is_regular_file(dir / "profile.ktvr.tmp", ec);
}
}  // namespace

std::string Profile::DirectoryNameFor(const std::string& userId) {
    return engine::FileNames::Bounded(UnboundedDirectoryName(userId));
}

void Profile::SetUserId(const std::string& userId) {
    UserId = userId;
    const std::filesystem::path data = engine::DataDirectory::Path();
    const std::string name = DirectoryNameFor(userId);
    PersistDirectory = data / kProfilesDirectory / name;
    // Cleared first so that a second call with a hashed name cannot keep the previous owner's
    // path.
    LegacyDirectory.clear();
    if (!engine::FileNames::IsHashed(name)) LegacyDirectory = data / name;
}

std::vector<std::string> Profile::DeviceProfileOwners() {
    std::vector<std::string> owners;
    const std::filesystem::path data = engine::DataDirectory::Path();
    for (const std::filesystem::path& root : {data / kProfilesDirectory, data}) {
        std::error_code ec;
        // A missing root sets ec and skips the loop; an owner found under both roots is listed
        // twice.
        for (auto it = std::filesystem::directory_iterator(root, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (engine::DataDirectory::IsDeviceIdentifier(name) && it->is_directory(ec) &&
                HoldsProfile(it->path()))
                owners.push_back(name);
        }
    }
    return owners;
}

void Profile::Clear() {
    Created = SaveClock::Now();
    TimePlayed = 0;
    Coins = 0;
    GoldBars = 0;
    LastCarId = 0;
    DailyTasks.Timestamp = 0;
    DailyTasks.Rerolls = 0;
    // The list owns its tasks through unique_ptr, so pointers to them kept elsewhere dangle after
    // this.
    DailyTasks.Tasks.clear();
    DailyTasks.FileTargets.clear();
    Wheelspins = ProfileWheelspins{};
    UnlockedCars.clear();
    UnlockedTrackCategories.clear();
    UnlockedTracks.clear();
    Records.clear();
    Statistics.clear();
    Purchases.clear();
    CarCustomizations.clear();
    CarCustomizationsOnWay.clear();
    Trophies.clear();
    CarCustomizationsIds.clear();
    DisableAdverts = false;
    UnlockContent = false;
}

}  // namespace Orrindale::Kestova::Saves
