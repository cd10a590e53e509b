#pragma once
// The play-services layer the game talks to: sign-in and the player's id, and cloud saved games
// (open by name with automatic conflict resolution, read, commit with metadata). Every answer
// arrives later, on the main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class SavedGameStatus { Success, NotAuthenticated, InternalError };

struct SavedGameMetadata {
    std::string Name;
    std::string Owner;  // player id the game was opened for
    std::int64_t PlayedTimeSeconds = 0;
    std::string Description;
    bool IsOpen = false;
};

struct SavedGameMetadataUpdate {
    std::int64_t PlayedTimeSeconds = 0;
    std::string Description;
};

class IPlayServices {
public:
    using AuthCallback = std::function<void(bool success)>;
    using OpenCallback = std::function<void(SavedGameStatus, const SavedGameMetadata&)>;
    using ReadCallback = std::function<void(SavedGameStatus, const std::vector<std::uint8_t>&)>;
    using CommitCallback = std::function<void(SavedGameStatus, const SavedGameMetadata&)>;

    virtual ~IPlayServices() = default;
    virtual void Activate() = 0;
    virtual void Authenticate(AuthCallback callback) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string PlayerId() const = 0;
    // Of conflicting versions the one with the longest played time wins.
    virtual void OpenWithAutomaticConflictResolution(const std::string& name, OpenCallback callback) = 0;
    virtual void ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback) = 0;
    virtual void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                              std::vector<std::uint8_t> bytes, CommitCallback callback) = 0;

    // The current engine's (a service on it): a new engine has none, and the one set goes with its
    // engine. SetCurrent(nullptr) withdraws it.
    static IPlayServices* Current();
    static void SetCurrent(IPlayServices* services);
};

}  // namespace platform
