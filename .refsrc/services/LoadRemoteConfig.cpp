/*
 * Loads remote settings through a chain of asynchronous steps and parses the received text into
 * typed fields. Init starts the chain; Advance runs one step per call, and each step's callback
 * calls Advance again until the state is Done or Failed. The defaults gathered from the configs
 * are kept, as they serve both as fallback values and as the baseline for Changed. In the last
 * step the configs are handed this object, whose Apply methods look up, parse and store one key
 * each.
 */
#include "services/LoadRemoteConfig.h"

#include <charconv>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "platform/ICrashReporter.h"

namespace Orrindale::Kestova::Services {

namespace {

// Returns a view into the same text, so it is valid only as long as the original. Text of nothing
// but white space gives an empty view.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Compares characters directly, so the locale plays no part.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits from `i` on; returns how many.
std::size_t Digits(std::string_view s, std::size_t& i) {
    const std::size_t start = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i - start;
}

// Returns 0 to 15, or -1 for a character that is not a hexadecimal digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Checks the whole text against a decimal grammar, then lets from_chars convert it; " -2.5e1 "
// gives -25. Words such as "nan" and "inf" fail for lack of digits. The output is written only on
// success.
bool LoadRemoteConfig::ParseFloat(std::string_view text, float& out) {
    std::string_view s = Trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t numberStart = i;
    std::size_t mantissaDigits = Digits(s, i);
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissaDigits += Digits(s, i);
    }
    // Digits on either side of the point are enough: ".5" and "5." pass, "." alone does not.
    if (mantissaDigits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (Digits(s, i) == 0) return false;
    }
    if (i != s.size()) return false;
    // from_chars takes no '+' and reads the sign itself only as '-'; the grammar is checked above.
    const std::string_view number = s.substr(numberStart);
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // A number too large for a float, such as 1e50, passes the grammar but fails here.
    if (ec != std::errc() || ptr != number.data() + number.size()) return false;
    out = negative ? -value : value;
    return true;
}

// Reads sign and magnitude separately so the full 64-bit range can be checked without signed
// overflow. Like ParseFloat, it leaves the output alone on failure.
bool LoadRemoteConfig::ParseInteger(std::string_view text, std::int64_t min, std::int64_t max,
                                    std::int64_t& out) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    // Rejects a second sign, a decimal point or inner spaces: "+-5" and "1.0" both fail.
    for (char c : s)
        if (!IsDigit(c)) return false;
    std::uint64_t magnitude = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    constexpr auto kInt64Max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::int64_t value = 0;
    if (negative) {
        // The negative side reaches one further than the positive. That last magnitude, 2^63, does
        // not fit a signed value to be negated, so the minimum is returned directly.
        if (magnitude > kInt64Max + 1) return false;
        value = magnitude == kInt64Max + 1 ? std::numeric_limits<std::int64_t>::min()
                                           : -static_cast<std::int64_t>(magnitude);
    } else {
        if (magnitude > kInt64Max) return false;
        value = static_cast<std::int64_t>(magnitude);
    }
    // Narrows to the caller's type: "300" fails for a byte with limits 0 and 255, while "-0"
    // passes as 0.
    if (value < min || value > max) return false;
    out = value;
    return true;
}

// Accepts only the two words, in either case and with surrounding spaces; "1" and "yes" are
// refused.
bool LoadRemoteConfig::ParseBool(std::string_view text, bool& out) {
    const std::string_view s = Trim(text);
    auto equalsIgnoringCase = [s](std::string_view word) {
        if (s.size() != word.size()) return false;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const char c = s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase("true")) {
        out = true;
        return true;
    }
    if (equalsIgnoringCase("false")) {
        out = false;
        return true;
    }
    return false;
}

// Reads hexadecimal digits with an optional 0x prefix as red, green and blue, lowest byte last:
// "FF8000" gives 255, 128, 0. A prefix with no digits after it fails.
bool LoadRemoteConfig::ParseColor(std::string_view text, engine::Color32& out) {
    std::string_view s = Trim(text);
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
    if (s.empty()) return false;
    std::uint32_t value = 0;
    std::size_t significant = 0;
    for (char c : s) {
        const int digit = HexDigit(c);
        if (digit < 0) return false;
        // Leading zeros do not count towards the limit of eight, so "000000FF8000" is still
        // accepted.
        if (significant > 0 || digit != 0) ++significant;
        if (significant > 8) return false;  // more than 32 bits
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    // The casts keep the low byte of each shift, so the top byte of an eight-digit value is
    // dropped and alpha is 255 regardless.
    out = engine::Color32(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                          static_cast<std::uint8_t>(value), 255);
    return true;
}

void LoadRemoteConfig::Init() {
    // The chain starts at most once; a repeated call would otherwise run the steps twice over the
    // same state.
    if (started_ || Remote != nullptr) return;
    started_ = true;
    Remote = platform::IRemoteConfig::Current();
    State = RemoteConfigState::None;
    Advance();
}

// Ends the chain: Advance does nothing in the Failed state, and callbacks made by Then return
// early.
void LoadRemoteConfig::Fail(std::string error) {
    State = RemoteConfigState::Failed;
    error_ = std::move(error);
    engine::Log::Error(error_);
}

void LoadRemoteConfig::FailTask(platform::ServiceTask task) {
    // The text is built before Fail overwrites State, so it names the step that was under way.
    Fail(std::string("RemoteConfig Failed at state ") + std::string(ToString(State)) +
         (task == platform::ServiceTask::Cancelled ? ", because request was cancled"
                                                   : ", because request failed"));
}

// Makes the callback that continues the chain when a step completes and fails it otherwise. It
// holds a reference rather than a bare this, as the answer may come after the component is gone.
platform::IRemoteConfig::TaskCallback LoadRemoteConfig::Then() {
    engine::Ref<LoadRemoteConfig> self(*this);
    return [self](platform::ServiceTask task) {
        LoadRemoteConfig* me = self.get();
        if (me == nullptr || me->State == RemoteConfigState::Failed) return;
        if (task == platform::ServiceTask::Completed)
            me->Advance();
        else
            me->FailTask(task);
    };
}

// State names the last step begun, so each case starts the following one. The new state is set
// before the request is made: a callback that fires at once must already find it, or the same step
// would run again.
void LoadRemoteConfig::Advance() {
    switch (State) {
        case RemoteConfigState::None: {
            State = RemoteConfigState::Init;
            if (Remote == nullptr) {
                Fail(std::string("Could not resolve all ") + platform::IRemoteConfig::kServiceName +
                     " dependencies: Missing");
                return;
            }
            engine::Ref<LoadRemoteConfig> self(*this);
            Remote->CheckAndFixDependencies([self](const std::string& status) {
                LoadRemoteConfig* me = self.get();
                if (me == nullptr) return;
                if (status != platform::IRemoteConfig::kAvailable) {
                    me->Fail(std::string("Could not resolve all ") + platform::IRemoteConfig::kServiceName +
                             " dependencies: " + status);
                    return;
                }
                me->Advance();
            });
            return;
        }
        case RemoteConfigState::Init: {
            State = RemoteConfigState::Settings;
            platform::RemoteConfigFetchSettings settings;
            settings.FetchTimeoutInMilliseconds = 0;
            settings.MinimumFetchIntervalInMilliseconds = kDevChecks ? 0 : kMinimumFetchIntervalMs;
            Remote->SetConfigSettings(settings, Then());
            return;
        }
        case RemoteConfigState::Settings: {
            State = RemoteConfigState::Defaults;
            // Starts from an empty set before the configs in the list add theirs; empty list
            // entries are skipped.
            defaults_ = RemoteConfigDefaults();
            for (const auto& config : Configs)
                if (BaseRemoteConfig* asset = config.get()) asset->AddRemoteDefaults(defaults_);
            // A copy goes to the service, because ValueText and Changed still read defaults_
            // later.
            platform::IRemoteConfig::Values values(defaults_.Get().begin(), defaults_.Get().end());
            Remote->SetDefaults(std::move(values), Then());
            return;
        }
        case RemoteConfigState::Defaults:
            State = RemoteConfigState::LoadValues;
            Remote->FetchAndActivate(Then());
            return;
        case RemoteConfigState::LoadValues:
            // Done is set before the values are applied, so Changed already answers while the
            // configs run.
            State = RemoteConfigState::Done;
            for (const auto& config : Configs)
                if (BaseRemoteConfig* asset = config.get()) asset->ApplyRemoteConfig(*this);
            return;
        case RemoteConfigState::Idle:
        case RemoteConfigState::Done:
        case RemoteConfigState::Failed:
            return;
    }
}

// Prefers the service's value, then the published default, then an empty string for an unknown
// key. The numeric, bool and colour parsers refuse empty text, so an unknown key ends up as a
// parse failure there.
std::string LoadRemoteConfig::ValueText(std::string_view key) const {
    if (Remote != nullptr)
        if (std::optional<std::string> value = Remote->GetValue(key)) return *value;
    const auto& published = defaults_.Get();
    auto it = published.find(key);
    return it == published.end() ? std::string() : it->second;
}

// Lists keys whose current text differs from the default, and is empty until loading is done. The
// comparison is on text, so "1.0" against a default of "1" counts as a change. Refused keys are
// left out because their value never reached a field.
std::map<std::string, std::string> LoadRemoteConfig::Changed() const {
    std::map<std::string, std::string> changed;
    if (State != RemoteConfigState::Done) return changed;
    for (const auto& [key, text] : defaults_.Get())
        if (std::string now = ValueText(key); now != text && !refused_.count(key))
            changed.emplace(key, std::move(now));
    return changed;
}

// Counts the error and remembers the key for Changed; the caller has already reset the field.
void LoadRemoteConfig::ParseFailed(std::string_view key, const std::string& text, const char* type) {
    ++parseErrors_;
    refused_.emplace(key);
    engine::Log::Error("Failed to parse remote config value \"" + text + "\" for key \"" + std::string(key) +
                       "\" to type \"" + type + "\"");
}

void LoadRemoteConfig::ApplyFloat(std::string_view key, float& field) {
    const std::string text = ValueText(key);
    if (!ParseFloat(text, field)) {
        // A refused value leaves zero, not the field's earlier value; the other parsed types reset
        // in the same manner.
        field = 0.0f;
        ParseFailed(key, text, "float");
    }
}

template <class T>
void LoadRemoteConfig::ApplyInteger(std::string_view key, T& field, const char* type) {
    const std::string text = ValueText(key);
    std::int64_t value = 0;
    // The limits come from the field's type, which makes the narrowing cast below lossless.
    if (!ParseInteger(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), value)) {
        field = 0;
        ParseFailed(key, text, type);
        return;
    }
    field = static_cast<T>(value);
}

void LoadRemoteConfig::ApplyUShort(std::string_view key, std::uint16_t& field) {
    ApplyInteger(key, field, "ushort");
}
void LoadRemoteConfig::ApplyUInt(std::string_view key, std::uint32_t& field) {
    ApplyInteger(key, field, "uint");
}
void LoadRemoteConfig::ApplyInt(std::string_view key, std::int32_t& field) {
    ApplyInteger(key, field, "int");
}
void LoadRemoteConfig::ApplyByte(std::string_view key, std::uint8_t& field) {
    ApplyInteger(key, field, "byte");
}

void LoadRemoteConfig::ApplyBool(std::string_view key, bool& field) {
    const std::string text = ValueText(key);
    if (!ParseBool(text, field)) {
        field = false;
        ParseFailed(key, text, "bool");
    }
}

void LoadRemoteConfig::ApplyString(std::string_view key, std::string& field) {
    // Needs no parsing, so it cannot fail; an unknown key clears the field.
    field = ValueText(key);
}

void LoadRemoteConfig::ApplyColor(std::string_view key, engine::Color32& field) {
    const std::string text = ValueText(key);
    if (!ParseColor(text, field)) {
        // Opaque black stands in for a refused colour, which is also sent to the crash reporter,
        // unlike the other types.
        field = engine::Color32(0, 0, 0, 255);
        ParseFailed(key, text, "color");
        platform::ICrashReporter::Report("FormatException: \"" + text + "\" for remote config key \"" +
                                             std::string(key) + "\" is not a hexadecimal colour",
                                         {});
    }
}

}  // namespace Orrindale::Kestova::Services
