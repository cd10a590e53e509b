/*
 * Converts the play-services settings to JSON text and back, refusing unknown keys and wrong
 * types. Parsing fills a fresh object and copies it to the caller only after the whole text has
 * passed, so a failure leaves the caller's settings as they were and explains itself in the error
 * string. The checks report problems by throwing, and a single handler turns those and the
 * parser's own exceptions into that string.
 */
#include "platform/PlayServicesSettings.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/SettingsFile.h"

namespace platform {

bool PlayServicesSettings::FromJsonText(const std::string& text, PlayServicesSettings& out,
                                        std::string& error) {
    // Keys absent from the text keep their default values, so "{}" is valid.
    PlayServicesSettings s;
    try {
        nlohmann::json json = nlohmann::json::parse(text);
        if (!json.is_object()) {
            error = "play-services settings must be a JSON object";
            return false;
        }
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string& key = it.key();
            const nlohmann::json& value = it.value();
            // No conversion takes place: 1 and "true" are both refused.
            auto flag = [&](bool& field) {
                if (!value.is_boolean()) throw std::runtime_error("\"" + key + "\" must be true or false");
                field = value.get<bool>();
            };
            // The parser stores non-negative integers as unsigned and negative ones as signed, so
            // each kind is compared in its own type: 2147483648 fails the first test, and -1
            // passes the second. A number written as 3.0 is floating point and is refused earlier.
            auto number = [&](int& field) {
                if (!value.is_number_integer())
                    throw std::runtime_error("\"" + key + "\" must be an integer");
                // get<int>() would wrap a larger number silently.
                const bool fits = value.is_number_unsigned()
                                      ? value.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                      : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                            value.get<std::int64_t>() <= std::numeric_limits<int>::max();
                if (!fits) throw std::runtime_error("\"" + key + "\" is out of range");
                field = value.get<int>();
            };
            if (key == "playerId") {
                if (!value.is_string()) throw std::runtime_error("\"playerId\" must be a string");
                s.PlayerId = value.get<std::string>();
            } else if (key == "signInFails")
                flag(s.SignInFails);
            else if (key == "openFails")
                flag(s.OpenFails);
            else if (key == "readFails")
                flag(s.ReadFails);
            else if (key == "empty")
                flag(s.Empty);
            else if (key == "corrupt")
                flag(s.Corrupt);
            else if (key == "commitFails")
                flag(s.CommitFails);
            else if (key == "latencyFrames") {
                number(s.LatencyFrames);
                // Only the latency has this narrower range. A negative signOutAfterFrames must
                // stay legal, since LocalPlayServices takes it to mean no timed sign-out.
                if (s.LatencyFrames < 0 || s.LatencyFrames > kMaxLatencyFrames)
                    throw std::runtime_error("\"latencyFrames\" must be from 0 to " +
                                             std::to_string(kMaxLatencyFrames));
            } else if (key == "signOutAfterFrames")
                number(s.SignOutAfterFrames);
            else
                throw std::runtime_error("unknown play-services setting \"" + key + "\"");
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    out = s;
    return true;
}

std::string PlayServicesSettings::ToJsonText() const {
    // A name written here needs a matching branch in FromJsonText, or the output could not be read
    // back.
    nlohmann::ordered_json json = {{"playerId", PlayerId},
                                   {"signInFails", SignInFails},
                                   {"openFails", OpenFails},
                                   {"readFails", ReadFails},
                                   {"empty", Empty},
                                   {"corrupt", Corrupt},
                                   {"commitFails", CommitFails},
                                   {"latencyFrames", LatencyFrames},
                                   {"signOutAfterFrames", SignOutAfterFrames}};
    // A player id with invalid UTF-8 would make a strict dump throw; here the bad bytes are
    // replaced, so such an id does not survive a round trip unchanged.
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool PlayServicesSettings::FromJsonFile(const std::filesystem::path& path, PlayServicesSettings& out,
                                        std::string& error) {
    return ReadSettingsFile(path, out, error);
}

}  // namespace platform
