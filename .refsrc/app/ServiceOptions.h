#pragma once
// The command-line options of the outside-service stand-ins and the start-up: sign-in state, the
// play-services behaviour file and the random seed. Options::Parse hands every argument it does
// not know to TryParse.
#include <optional>
#include <string>

namespace kestova {

struct ServiceOptions {
    std::optional<std::string> signedIn;  // --signed-in ID: an account with this player id
    bool signedOut = false;               // --signed-out: no account on the device
    std::string playServicesFile;         // --play-services FILE: a JSON of PlayServicesSettings
    std::string remoteConfigFile;         // --remote-config FILE: a JSON of RemoteConfigSettings
    std::string analyticsFile;            // --analytics FILE: a JSON of AnalyticsSettings
    std::optional<unsigned> seed;         // --seed N: the engine's random stream, else the clock
    std::string advertsFile;              // --adverts FILE: a JSON of AdvertsSettings

    // Reads argv[i] (and its value). 1: taken, `i` moved past the value; 0: not one of these;
    // -1: a bad value, `error` holds one line.
    static int TryParse(int argc, const char* const* argv, int& i, ServiceOptions& out, std::string& error);
    // Checks that need every option seen (the two sign-in flags exclude each other); the
    // services check them before anything is written.
    static bool Check(const ServiceOptions& options, std::string& error);
    static const char* Usage();
};

}  // namespace kestova
