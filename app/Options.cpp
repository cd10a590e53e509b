/*
 * Turns the command line into an Options value in one pass over argv, then checks the rules that
 * involve several options at once. Parse fetches operands through a lambda that moves the loop
 * index on, and hands numbers, window sizes and fixed words to the helpers in the unnamed
 * namespace. An argument it does not know is offered to ServiceOptions::TryParse before it is
 * refused. The first problem ends the parse with an empty result. Because the combination checks
 * wait until the loop is over, the order of the options does not matter to them.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/WallClock.h"

namespace kestova {

namespace {
// Accepts the text only if all of it is a number: from_chars stops at the first character it
// cannot use, so "12abc" leaves ptr short of end and fails. Empty text, leading spaces and a
// leading plus sign fail too, as does a value too large for T. After "12abc" out already holds 12,
// so callers must not use it when the result is false.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}
// "1280x720": whole numbers from 320 to 7680 wide and 320 to 4320 high.
bool ParseWindowSize(std::string_view s, int& width, int& height) {
    // Splits at the first x; a second one ends up in the height, so "1280x720x2" fails on "720x2".
    const size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!ParseNumber(s.substr(0, x), w) || !ParseNumber(s.substr(x + 1), h)) return false;
    if (w < 320 || w > 7680 || h < 320 || h > 4320) return false;
    // Written only after both numbers have passed, so a refused size leaves the caller's values
    // alone.
    width = w;
    height = h;
    return true;
}
// --traffic, --mode, --revive and --bonus take one of their words.
bool ParseRaceWord(std::string_view option, std::string_view word, Options& o, std::string& error) {
    struct Word {
        const char* text;
        int value;
    };
    // LoadRace in main puts this number into MaxTrafficCars as it is, which is why the steps need
    // not be even.
    static constexpr Word kTraffic[] = {{"none", 0}, {"low", 1}, {"medium", 2}, {"high", 5}};
    // LoadRace compares these numbers with the integer values of TrackMode, so the two lists must
    // agree.
    static constexpr Word kModes[] = {
        {"standard", 1}, {"training", 2}, {"longdrift", 3}, {"goldengates", 4}, {"silvergates", 5}};
    static constexpr Word kRevive[] = {{"expire", 0}, {"decline", 1}, {"gold", 2}, {"advert", 3}};
    static constexpr Word kBonus[] = {{"leave", 0}, {"claim", 1}};
    // The tables differ in length, so each is wrapped in a span to give the conditional one type.
    // The revive words are the fallback: a further option needs its own branch here and in the
    // assignments below, or it would be read as --revive.
    const std::span<const Word> words = option == "--traffic" ? std::span<const Word>(kTraffic)
                                        : option == "--mode"  ? std::span<const Word>(kModes)
                                        : option == "--bonus" ? std::span<const Word>(kBonus)
                                                              : std::span<const Word>(kRevive);
    for (const Word& w : words) {
        // The match is exact and case-sensitive: "High" is not "high".
        if (word != w.text) continue;
        // Traffic and mode keep the number from the table, bonus and revive keep the word itself,
        // which main compares as text.
        if (option == "--traffic")
            o.traffic = w.value;
        else if (option == "--mode")
            o.trackMode = w.value;
        else if (option == "--bonus")
            o.bonus = w.text;
        else
            o.revive = w.text;
        return true;
    }
    // The message is built from the table, so it follows any change there: four words give "none,
    // low, medium or high", two give "leave or claim".
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i)
        list += std::string(i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i].text;
    error = std::string(option) + " needs " + list + ", not '" + std::string(word) + "'";
    return false;
}
}  // namespace

const char* Options::Usage() {
    // Kept by hand, so an option added to Parse needs its line here as well. The service options
    // are not listed: main prints ServiceOptions::Usage straight after this text.
    return "usage: kestova [options]\n"
           "  --help               show this text\n"
           "  --headless           no window and no sound; simulated clock, as fast as the machine goes\n"
           "  --demo               a short demonstration run (what ./run.sh does without a display)\n"
           "  --list               print the ids and names of the cars, scenes and tracks, then exit\n"
           "  --scene NAME         open a scene by name instead of the start-up scene\n"
           "  --car ID             the player's car of --scene, --race or --demo (id or name, see --list)\n"
           "  --race TRACK         start a race on a track (its scene name or id) as the menus would\n"
           "  --traffic LEVEL      the race's traffic: none, low, medium or high (default: the track's)\n"
           "  --mode MODE          the race's rules: standard, training, longdrift, goldengates, "
           "silvergates\n"
           "  --revive CHOICE      at a revive offer: expire (default), decline, gold or advert\n"
           "  --bonus CHOICE       on the results: leave (default) or claim the advert bonus\n"
           "  --with-profile       the race uses and saves the data directory's profile (else a fresh one)\n"
           "  --json FILE          write each race's results as a JSON line (- for stdout)\n"
           "  --autopilot          the player's car drives itself: drifts on ProvingGround, races a track\n"
           "                       (from the menus: every race started there)\n"
           "  --telemetry FILE     write the player's car as CSV, one row per physics step\n"
           "  --camera-at METRES   in a track scene, look at the road from this far along it\n"
           "  --touch              act as a phone: the on-screen control schemes show and take the mouse\n"
           "  --no-hud             a track scene without the race HUD and pause menu (to measure them)\n"
           "  --frames N           stop after N frames\n"
           "  --seconds S          stop after S seconds of game time\n"
           "  --now T              the clock starts at T (Unix seconds) instead of the system time\n"
           "  --screenshot FILE    write the last frame as PNG before exit\n"
           "  --quality N          graphics quality level (0 Very Low to 5 Ultra), kept as if chosen in the "
           "settings\n"
           "  --frame-stats        print the median and 99th percentile frame times and the peak memory at "
           "exit\n"
           "  --input-script FILE  replay recorded input (see README for the commands)\n"
           "  --ui-tree FILE       write every widget as JSON at exit (paths, rectangles, states)\n"
           "  --dump-profile FILE  write the profile as JSON at exit, after the last save (kestova-profile\n"
           "                       dump's keys, plus \"RunTime\")\n"
           "  --window WxH         the window's size, and headless the screen laid out for (1280x720)\n"
           "  --data-dir DIR       where the profile, settings and service files live\n"
           "  --verbose            the whole log on the console (always in kestova.log of the data dir)\n"
           "  --startup-report     run the start-up to the main menu's first frame, print it as one JSON "
           "line and exit\n";
}

// Starts from the member defaults and lets a later option overwrite an earlier one: "--frames 10
// --frames 20" gives 20. Results are collected in a local value, so a failed parse hands nothing
// half-filled to the caller.
std::optional<Options> Options::Parse(int argc, const char* const* argv, std::string& error) {
    Options o;
    std::vector<std::string> raceOptions;  // given options that need --race, in order
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Takes the next argument whatever it looks like, so "--scene --demo" names a scene
        // "--demo" and does not start the demo. Moving i on keeps the loop from reading the
        // operand as an option. At the end of argv it sets error and returns null, and the caller
        // must return at once.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--list") {
            o.list = true;
        } else if (a == "--no-hud") {
            o.hud = false;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--startup-report") {
            o.startupReport = true;
        } else if (a == "--frame-stats") {
            o.frameStats = true;
        } else if (a == "--quality") {
            const char* v = value("a quality level");
            int q = 0;
            if (!v) return std::nullopt;
            // Only the lower bound is checked here; main compares the level with
            // QualitySettings::count() later.
            if (!ParseNumber(v, q) || q < 0) {
                error = "--quality needs a level number, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.quality = q;
        } else if (a == "--frames") {
            const char* v = value("a number of frames");
            long n = 0;
            if (!v) return std::nullopt;
            // Zero passes, and main treats it like no limit at all; --seconds 0 works the same
            // way.
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            const char* v = value("a number of seconds");
            double s = 0;
            if (!v) return std::nullopt;
            // from_chars reads "inf" and "nan" as valid doubles, and NaN would also slip past the
            // test for negative values, hence isfinite.
            if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0) {
                error = "--seconds needs a number of seconds, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--now") {
            const char* v = value("Unix seconds");
            if (!v) return std::nullopt;
            o.now = engine::WallClock::ParseUnixSeconds(v);
            // An empty optional is the parser's only sign of failure, so the result can go
            // straight into the option and be tested there.
            if (!o.now) {
                error = "--now needs Unix seconds from 0 to " + std::to_string(engine::WallClock::kLatest) +
                        ", not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (a == "--window") {
            const char* v = value("WIDTHxHEIGHT");
            if (!v) return std::nullopt;
            if (!ParseWindowSize(v, o.windowWidth, o.windowHeight)) {
                error = "--window needs WIDTHxHEIGHT from 320x320 to 7680x4320, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (a == "--camera-at") {
            const char* v = value("a distance in metres");
            float metres = 0;
            if (!v) return std::nullopt;
            // A negative distance is let through; only text that is no finite number is refused.
            if (!ParseNumber(v, metres) || !std::isfinite(metres)) {
                error = "--camera-at needs a distance in metres, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.cameraAt = metres;
        } else if (a == "--screenshot" || a == "--input-script" || a == "--data-dir" || a == "--scene" ||
                   a == "--car" || a == "--telemetry" || a == "--ui-tree" || a == "--dump-profile") {
            const char* v = value(a == "--data-dir" ? "a directory"
                                  : a == "--scene"  ? "a scene name"
                                  : a == "--car"    ? "a car id"
                                                    : "a file");
            if (!v) return std::nullopt;
            // An empty string is how the rest of the program recognises an option that was not
            // given, so an empty operand would be silently ignored if it were accepted.
            if (*v == '\0') {
                error = std::string(a) + " needs a non-empty value";
                return std::nullopt;
            }
            // The scene is the fallback of this chain: an option added to the condition above
            // without a branch here would overwrite the scene's name.
            std::string& dst = a == "--screenshot"     ? o.screenshot
                               : a == "--input-script" ? o.inputScript
                               : a == "--data-dir"     ? o.dataDir
                               : a == "--car"          ? o.car
                               : a == "--telemetry"    ? o.telemetry
                               : a == "--ui-tree"      ? o.uiTree
                               : a == "--dump-profile" ? o.dumpProfile
                                                       : o.scene;
            dst = v;
        } else if (a == "--traffic" || a == "--mode" || a == "--revive" || a == "--bonus") {
            const char* v = value(a == "--traffic" ? "a traffic level"
                                  : a == "--mode"  ? "a mode"
                                                   : "a choice");
            if (!v) return std::nullopt;
            // ParseRaceWord has already written the error line.
            if (!ParseRaceWord(a, v, o, error)) return std::nullopt;
            // Noted even though the value is stored, because --race may still follow; the check
            // after the loop needs the names.
            raceOptions.emplace_back(a);
        } else if (a == "--with-profile") {
            o.withProfile = true;
            raceOptions.emplace_back(a);
        } else if (a == "--race" || a == "--json") {
            const char* v = value(a == "--race" ? "a track" : "a file");
            if (!v) return std::nullopt;
            if (*v == '\0') {
                error = std::string(a) + " needs a non-empty value";
                return std::nullopt;
            }
            (a == "--race" ? o.race : o.json) = v;
        } else if (int taken = ServiceOptions::TryParse(argc, argv, i, o.services, error); taken != 0) {
            // A negative result ends the parse; zero has already gone on to the unknown-option
            // error below.
            if (taken < 0) return std::nullopt;
        } else {
            error = "unknown option '" + std::string(a) + "' (see --help)";
            return std::nullopt;
        }
    }
    // Several of these may be set at once; the message names one, the demo before the race and the
    // race before the scene.
    if (o.startupReport && (!o.scene.empty() || !o.race.empty() || o.demo)) {
        error =
            std::string("--startup-report reports a plain start to the main menu and cannot be used with ") +
            (o.demo            ? "--demo"
             : !o.race.empty() ? "--race"
                               : "--scene");
        return std::nullopt;
    }
    // --demo with --scene is allowed: main then uses the scene's name as the demo's track.
    if (!o.race.empty() && !o.scene.empty()) {
        error = "--race and --scene exclude each other";
        return std::nullopt;
    }
    // The demo is a race of its own; the race's options need one.
    if (!raceOptions.empty() && o.race.empty() && !o.demo) {
        // Names the first one given: "--bonus claim --mode training" without a race complains
        // about --bonus.
        error = raceOptions.front() + " needs --race";
        return std::nullopt;
    }
    // main fills in the demo's race and car only after Parse has returned, so the demo has to be
    // tested by itself here.
    if (!o.car.empty() && o.scene.empty() && o.race.empty() && !o.demo) {
        error = "--car needs --scene, --race or --demo";
        return std::nullopt;
    }
    return o;
}

}  // namespace kestova
