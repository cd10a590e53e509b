/*
 * Parses one service option per call into a ServiceOptions the caller owns, with a result that
 * tells the caller's loop to go on, try elsewhere or stop. Values are stored as given: no file is
 * opened here, and a repeated option replaces its earlier value. The clash between the two sign-in
 * flags is left to Check, because it shows only after the last argument.
 */
#include "app/ServiceOptions.h"

#include <charconv>
#include <string_view>

namespace kestova {

const char* ServiceOptions::Usage() {
    return "  --signed-in ID       play signed in to the play services as player ID (cloud saves)\n"
           "  --signed-out         play without a play-services account (the default)\n"
           "  --play-services FILE the play-services stand-in's behaviour as JSON (see README)\n"
           "  --remote-config FILE the remote-configuration stand-in's server values and answers as JSON\n"
           "  --analytics FILE     the analytics stand-in's answers as JSON (see README)\n"
           "  --seed N             seed of the game's random numbers (default: from the clock)\n"
           "  --adverts FILE       the advertising stand-in's fill rates, times and viewer as JSON\n";
}

int ServiceOptions::TryParse(int argc, const char* const* argv, int& i, ServiceOptions& out,
                             std::string& error) {
    const std::string_view a = argv[i];
    if (a == "--signed-out") {
        out.signedOut = true;
        return 1;
    }
    if (a != "--signed-in" && a != "--play-services" && a != "--seed" && a != "--remote-config" &&
        a != "--analytics" && a != "--adverts")
        return 0;
    // A missing value and an empty one are refused alike, before `i` moves. A value that starts
    // with dashes is taken as it stands, so "--signed-in --seed" signs in as "--seed".
    if (i + 1 >= argc || *argv[i + 1] == '\0') {
        error = std::string(a) + (a == "--signed-in" ? " needs a player id"
                                  : a == "--seed"    ? " needs a number"
                                                     : " needs a file");
        return -1;
    }
    const std::string_view v = argv[++i];
    if (a == "--signed-in") {
        out.signedIn = std::string(v);
    } else if (a == "--play-services") {
        out.playServicesFile = std::string(v);
    } else if (a == "--adverts") {
        out.advertsFile = std::string(v);
    } else if (a == "--remote-config") {
        out.remoteConfigFile = std::string(v);
    } else if (a == "--analytics") {
        out.analyticsFile = std::string(v);
    } else {
        // Only --seed can reach this branch, thanks to the list of names above.
        unsigned seed = 0;
        auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
        // from_chars stops at the first character it cannot use, so the end pointer counts too:
        // "12x" yields 12 but is refused.
        if (ec != std::errc() || ptr != v.data() + v.size()) {
            error = "--seed needs a whole number from 0 to 4294967295, not '" + std::string(v) + "'";
            return -1;
        }
        out.seed = seed;
    }
    return 1;
}

bool ServiceOptions::Check(const ServiceOptions& options, std::string& error) {
    if (options.signedIn && options.signedOut) {
        error = "--signed-in and --signed-out cannot be used together";
        return false;
    }
    return true;
}

}  // namespace kestova
