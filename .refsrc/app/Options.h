#pragma once
// The kestova executable's command line.
#include <cstdint>
#include <optional>
#include <string>

#include "app/ServiceOptions.h"

namespace kestova {

struct Options {
    bool help = false;
    bool headless = false;
    bool demo = false;
    bool list = false;       // print the cars, scenes and tracks and exit
    bool autopilot = false;  // the player's car drives itself
    bool hud = true;         // track scenes get the race HUD (--no-hud measures the game without it)
    bool touch = false;      // act as a mobile device: the on-screen control schemes show
    bool verbose = false;    // the whole log on the console, not only errors
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<std::int64_t> now;  // the clock's start, Unix seconds
    std::optional<int> quality;  // the graphics quality level for this run, as the settings screen sets it
    bool frameStats = false;     // print the frame times and the peak resident memory at exit
    bool startupReport = false;  // print how the start-up went (JSON) after the main menu's first frame
    std::string screenshot;
    std::string inputScript;
    ServiceOptions services;  // sign-in, play services, seed
    std::string dataDir;
    std::string scene;
    std::string car;          // the player's car of a scene opened directly: its id or file name
    std::string telemetry;    // CSV file written once per physics step
    std::string uiTree;       // the widgets as JSON, written at exit
    std::string dumpProfile;  // the current profile as JSON, written at exit after the last save
    int windowWidth = 1280;   // the window, and headless the screen laid out for
    int windowHeight = 720;
    std::optional<float> cameraAt;  // track scenes: a look at the road this far along it (metres)
    // A race as the menus would start it: the track (a scene name or a track's id) and its options.
    std::string race;
    std::optional<int> traffic;    // --traffic: a MaxTrafficCars value
    std::optional<int> trackMode;  // --mode: a TrackMode value
    std::string revive;            // --revive: expire (the default), decline, gold or advert
    std::string bonus;             // --bonus: leave (the default) or claim the results' advert bonus
    bool withProfile = false;      // the race uses and saves the data directory's profile
    std::string json;              // the race results as JSON lines; "-" for stdout

    // Parses argv; on a bad argument returns nothing and sets `error` to one line. Checks what can
    // be checked without the game's data (that a scene or car exists is the caller's to check).
    static std::optional<Options> Parse(int argc, const char* const* argv, std::string& error);
    static const char* Usage();
};

}  // namespace kestova
