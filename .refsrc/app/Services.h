#pragma once
// What the game needs around the engine before its first scene: the data directory, the settings
// store, the resource root and the random seed; the outside-service stand-ins (play services,
// crash reports, analytics, remote configuration) with the main-thread queue that delivers their
// answers, and the game's analytics layer on them; and the start-up steps that apply remote
// configuration and make a profile current. At exit the profile is saved once more.
//
// The order of use is Configure (reads and checks, writes nothing), StartUp (before the first scene
// is loaded), then Shutdown (after the last frame).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/AdvertsSettings.h"
#include "platform/AnalyticsSettings.h"
#include "platform/PlayServicesSettings.h"
#include "platform/RemoteConfigSettings.h"

namespace engine {
class Engine;
}
namespace platform {
class JsonLinesCrashReporter;
class LocalAdvertising;
class LocalAnalytics;
class LocalPlayServices;
class LocalRemoteConfig;
}  // namespace platform

namespace kestova {

class Services {
public:
    // Tires a new profile starts with, until the tire configuration supplies its capacity.
    static constexpr std::uint8_t kTireCapacity = 5;
    // The run's log in the data directory (the previous run's is kept beside it with ".1").
    static constexpr const char* kLogFile = "kestova.log";
    // The demo's seed unless --seed says otherwise, so the demo plays the same every time.
    static constexpr unsigned kDemoSeed = 1;
    // Frames the exit waits for the cloud to answer the last save.
    static constexpr int kShutdownFrames = 600;

    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Checks the service options, reads the play-services, remote-config and analytics files and picks the
    // data directory
    // (--data-dir, else the XDG data directory); points the resources at KESTOVA_ASSETS or the
    // build's assets folder and reseeds the random stream. False with one line in `error` on bad
    // input; nothing is written either way.
    bool Configure(const Options& options, std::string& error);

    // Creates the data directory and plugs everything in, then loads the start-up scene (a race
    // without --with-profile instead makes a fresh profile current in memory, never saved). A full
    // start returns at once: the frames run its steps, and it switches to the main menu by itself.
    // Otherwise (a scene opened directly) the start-up steps run here until they are done (or the
    // window is closed), and from the return on play time counts. False with `error` when the data
    // directory cannot be used.
    bool StartUp(engine::Engine& engine, bool fullStart, std::string& error);

    // Saves the current profile and waits (a bounded number of frames of the service queue) until
    // the cloud has answered every save in flight.
    void Shutdown();

    const std::filesystem::path& DataDirectory() const { return dataDirectory_; }
    const platform::PlayServicesSettings& PlayServicesSettings() const { return playServicesSettings_; }
    const platform::AdvertsSettings& AdvertsSettings() const { return advertsSettings_; }
    unsigned Seed() const { return seed_; }

private:
    std::filesystem::path dataDirectory_;
    platform::PlayServicesSettings playServicesSettings_;
    platform::AdvertsSettings advertsSettings_;
    unsigned seed_ = 0;
    bool profileInMemory_ = false;  // a race without --with-profile
    std::unique_ptr<platform::JsonLinesCrashReporter> crashReporter_;
    platform::RemoteConfigSettings remoteConfigSettings_;
    platform::AnalyticsSettings analyticsSettings_;
    std::unique_ptr<platform::LocalAnalytics> analytics_;
    std::unique_ptr<platform::LocalRemoteConfig> remoteConfig_;
    std::unique_ptr<platform::LocalPlayServices> playServices_;
    std::unique_ptr<platform::LocalAdvertising> advertising_;
};

}  // namespace kestova
