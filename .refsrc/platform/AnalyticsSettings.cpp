/*
 * Reads the analytics settings from JSON into a local object and copies them out only when every
 * key is valid. Absent keys keep their defaults, and unknown keys are refused. Syntax errors and
 * refused values end in the same catch, which gives false and the message.
 */
#include "platform/AnalyticsSettings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/SettingsFile.h"

namespace platform {

bool AnalyticsSettings::FromJsonText(const std::string& text, AnalyticsSettings& out, std::string& error) {
    AnalyticsSettings s;
    try {
        const nlohmann::json json = nlohmann::json::parse(text);
        if (!json.is_object()) throw std::runtime_error("analytics settings must be a JSON object");
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string& key = it.key();
            const nlohmann::json& value = it.value();
            if (key == "dependencies") {
                if (!value.is_string() || value.get_ref<const std::string&>().empty())
                    throw std::runtime_error("\"dependencies\" must be a status name such as \"Available\"");
                s.Dependencies = value.get<std::string>();
            } else if (key == "latencyFrames") {
                const bool whole = value.is_number_integer();
                // nlohmann keeps signed and unsigned integers apart, so each is compared in its
                // own 64-bit type. The check must come before get<int>, which would narrow:
                // 4294967296 could turn into 0 and look valid. A -1 fails the signed branch, and
                // 2.0 is refused because it is stored as a float.
                const bool inRange = whole && (value.is_number_unsigned()
                                                   ? value.get<std::uint64_t>() <= kMaxLatencyFrames
                                                   : value.get<std::int64_t>() >= 0 &&
                                                         value.get<std::int64_t>() <= kMaxLatencyFrames);
                if (!inRange)
                    throw std::runtime_error("\"latencyFrames\" must be a whole number from 0 to " +
                                             std::to_string(kMaxLatencyFrames));
                s.LatencyFrames = value.get<int>();
            } else if (key == "noAnswer") {
                if (!value.is_boolean()) throw std::runtime_error("\"noAnswer\" must be true or false");
                s.NoAnswer = value.get<bool>();
            } else {
                throw std::runtime_error("unknown analytics setting \"" + key + "\"");
            }
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // Outside the try, so a failure above returns with `out` unchanged.
    out = std::move(s);
    return true;
}

bool AnalyticsSettings::FromJsonFile(const std::filesystem::path& path, AnalyticsSettings& out,
                                     std::string& error) {
    return ReadSettingsFile(path, out, error);
}

}  // namespace platform
