/*
 * Parses the settings JSON strictly into a fresh object and hands it over only when the whole text
 * was good. A problem is thrown, by Fail or by the JSON library, and the single catch in
 * FromJsonText turns it into the error text and a false result. Keys that are absent keep the
 * struct's defaults. The file variant ends up in the same parser.
 */
#include "platform/RemoteConfigSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/SettingsFile.h"

namespace platform {

namespace {

// Being noreturn, it lets ReadOutcome end in a call to it with no return value after.
[[noreturn]] void Fail(const std::string& reason) {
    throw std::runtime_error(reason);
}

RemoteConfigSettings::Outcome ReadOutcome(const std::string& key, const nlohmann::json& value, bool mayHang) {
    using Outcome = RemoteConfigSettings::Outcome;
    // The message lists just the words this step accepts. With mayHang false, "hang" matches none
    // of the tests below and reaches the last Fail.
    const char* expected =
        mayHang ? "\"ok\", \"cancel\", \"fault\" or \"hang\"" : "\"ok\", \"cancel\" or \"fault\"";
    if (!value.is_string()) Fail("\"" + key + "\" must be " + expected);
    const std::string& text = value.get_ref<const std::string&>();
    if (text == "ok") return Outcome::Ok;
    if (text == "cancel") return Outcome::Cancel;
    if (text == "fault") return Outcome::Fault;
    if (text == "hang" && mayHang) return Outcome::Hang;
    Fail("\"" + key + "\" must be " + expected + ", not \"" + text + "\"");
}

}  // namespace

bool RemoteConfigSettings::FromJsonText(const std::string& text, RemoteConfigSettings& out,
                                        std::string& error) {
    // Filled apart from out, so a failure half way through leaves the caller's settings untouched.
    RemoteConfigSettings s;
    try {
        const nlohmann::json json = nlohmann::json::parse(text);
        if (!json.is_object()) Fail("remote-config settings must be a JSON object");
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string& key = it.key();
            const nlohmann::json& value = it.value();
            if (key == "values") {
                if (!value.is_object()) Fail("\"values\" must be an object of key to value");
                for (auto v = value.begin(); v != value.end(); ++v) {
                    // A string is taken as its bare text, because dump() would put quotes round
                    // it. A number or boolean uses dump(), so 5 becomes "5". Null, arrays and
                    // objects are refused.
                    if (v.value().is_string())
                        s.Values[v.key()] = v.value().get<std::string>();
                    else if (v.value().is_number() || v.value().is_boolean())
                        s.Values[v.key()] = v.value().dump();
                    else
                        Fail("the value of \"" + v.key() + "\" must be a string, a number or a boolean");
                }
            } else if (key == "dependencies") {
                if (!value.is_string() || value.get_ref<const std::string&>().empty())
                    Fail("\"dependencies\" must be a status name such as \"Available\"");
                s.Dependencies = value.get<std::string>();
            } else if (key == "settings") {
                s.Settings = ReadOutcome(key, value, false);
            } else if (key == "defaults") {
                s.Defaults = ReadOutcome(key, value, false);
            } else if (key == "fetch") {
                s.Fetch = ReadOutcome(key, value, true);
            } else if (key == "latencyFrames") {
                // Compared as unsigned first, so a value beyond the int64 range is refused before
                // the signed reads convert it. 600 passes, 601 and -1 fail, and 2.0 fails too
                // because it parses as a floating-point number.
                if (!value.is_number_integer() ||
                    (value.is_number_unsigned() && value.get<std::uint64_t>() > kMaxLatencyFrames) ||
                    value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > kMaxLatencyFrames)
                    Fail("\"latencyFrames\" must be a whole number from 0 to " +
                         std::to_string(kMaxLatencyFrames));
                s.LatencyFrames = value.get<int>();
            } else if (key == "fetchTimeoutSeconds") {
                // A value that is not a number becomes -1 and so fails the same range test: 0 is
                // refused, 3600 is accepted.
                const double seconds = value.is_number() ? value.get<double>() : -1.0;
                if (!(seconds > 0.0 && seconds <= kMaxFetchTimeoutSeconds))
                    Fail("\"fetchTimeoutSeconds\" must be a number of seconds above 0 and at most 3600");
                s.FetchTimeoutSeconds = seconds;
            } else {
                Fail("unknown remote-config setting \"" + key + "\"");
            }
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    out = std::move(s);
    return true;
}

bool RemoteConfigSettings::FromJsonFile(const std::filesystem::path& path, RemoteConfigSettings& out,
                                        std::string& error) {
    // Calls back into FromJsonText and puts the path in front of a parse reason.
    return ReadSettingsFile(path, out, error);
}

}  // namespace platform
