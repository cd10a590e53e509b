/*
 * Turns the adverts JSON into an AdvertsSettings, strictly. FromJsonFile reads the text and hands
 * it to FromJsonText, which walks the top-level keys and passes each unit to ReadUnit. Helpers
 * report a bad value by throwing Refused with a finished message, which FromJsonText turns into
 * false and `error`. Values gather in a local object that starts from the defaults, so absent keys
 * keep them.
 */
#include "platform/AdvertsSettings.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"

namespace platform {

namespace {

// A type of its own, so that the catch in FromJsonText takes only refusals of the settings and not
// other runtime errors.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Quote(const nlohmann::json& value) {
    return engine::detail::JsonExcerpt(value);
}

// `where` is the key's path, such as \"rewarded.videoSeconds\", and opens the message. With
// `zeroAllowed` false, 0 is refused as well; expireSeconds uses this, so a loaded advert has some
// time in which it can be shown.
double Seconds(const nlohmann::json& value, const std::string& where, bool zeroAllowed) {
    const char* range = zeroAllowed ? "from 0 to 86400" : "above 0 up to 86400";
    if (!value.is_number())
        throw Refused(where + " must be a number of seconds " + range + ", not " + Quote(value));
    const double seconds = value.get<double>();
    // The finite check is needed beside the range, because NaN would pass every one of these
    // comparisons.
    if (!std::isfinite(seconds) || seconds < 0.0 || (!zeroAllowed && seconds == 0.0) ||
        seconds > AdvertsSettings::kMaxSeconds)
        throw Refused(where + " must be a number of seconds " + range + ", not " + Quote(value));
    return seconds;
}

// `rewarded` decides which countdown key is known: closeAfterSeconds for an interstitial,
// videoSeconds for a rewarded video. The other unit's key falls through to the unknown-key refusal
// instead of being ignored.
AdvertUnitSettings ReadUnit(const nlohmann::json& json, const std::string& unit, bool rewarded) {
    if (!json.is_object()) throw Refused(unit + " must be an object, not " + Quote(json));
    AdvertUnitSettings s;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        const std::string where = unit + "." + key;
        if (key == "fillRate") {
            const auto rate = engine::JsonInteger<int>(value, 0, 100);
            if (!rate)
                throw Refused(where + " must be a whole percentage from 0 to 100, not " + Quote(value));
            s.fillRate = *rate;
        } else if (key == "loadSeconds") {
            s.loadSeconds = Seconds(value, where, true);
        } else if (key == "expireSeconds") {
            s.expireSeconds = Seconds(value, where, false);
        } else if (key == "showFails") {
            if (!value.is_boolean()) throw Refused(where + " must be true or false, not " + Quote(value));
            s.showFails = value.get<bool>();
        } else if (key == "closeAfterSeconds" && !rewarded) {
            s.closeAfterSeconds = Seconds(value, where, true);
        } else if (key == "videoSeconds" && rewarded) {
            s.videoSeconds = Seconds(value, where, true);
        } else {
            throw Refused("unknown key \"" + where + "\"");
        }
    }
    return s;
}

}  // namespace

bool AdvertsSettings::FromJsonText(const std::string& text, AdvertsSettings& out, std::string& error) {
    nlohmann::json json;
    // Parsing has its own try so that a syntax error is told apart from a refused setting by its
    // \"not JSON\" prefix.
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not JSON: ") + e.what();
        return false;
    }
    try {
        if (!json.is_object()) throw Refused("the settings must be a JSON object");
        AdvertsSettings s;
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string& key = it.key();
            const nlohmann::json& value = it.value();
            if (key == "interstitial") {
                s.interstitial = ReadUnit(value, key, false);
            } else if (key == "rewarded") {
                s.rewarded = ReadUnit(value, key, true);
            } else if (key == "viewer") {
                // A viewer that is not a string becomes text matching none of the three names, so
                // one refusal covers both a wrong type and a wrong word. The message quotes the
                // original value.
                const std::string text = value.is_string() ? value.get<std::string>() : std::string();
                if (text == "watch")
                    s.viewer = AdvertViewer::Watch;
                else if (text == "skip")
                    s.viewer = AdvertViewer::Skip;
                else if (text == "manual")
                    s.viewer = AdvertViewer::Manual;
                else
                    throw Refused("viewer must be \"watch\", \"skip\" or \"manual\", not " + Quote(value));
            } else {
                throw Refused("unknown key \"" + key + "\"");
            }
        }
        // Reached only when every key was accepted; a refusal halfway leaves `out` as it was.
        out = s;
        return true;
    } catch (const Refused& e) {
        error = e.what();
        return false;
    }
}

bool AdvertsSettings::FromJsonFile(const std::string& path, AdvertsSettings& out, std::string& error) {
    // Binary mode passes the bytes to the parser without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read '" + path + "'";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromJsonText(text.str(), out, error);
}

}  // namespace platform
