#pragma once
// The start-up's remote configuration, once per process: check the service, set its fetch
// settings, publish every participating asset's fields as the defaults of their keys, fetch and
// activate the server's values, then let every asset read its keys back. Each step waits for the
// service's answer on the main thread; a refused dependency check or a step that is cancelled or
// faults ends in Failed with one error line, and then nothing is applied. Done and Failed both
// count as ready.
//
// It is also the reader the assets read through: a key's text (the fetched value, else the
// default) is parsed strictly, locale-free, and a text that does not parse zeroes the field and
// logs `Failed to parse remote config value "V" for key "K" to type "T"`.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseBehaviour.h"
#include "core/BaseRemoteConfig.h"
#include "core/RemoteConfigDefaults.h"
#include "core/RemoteConfigReader.h"
#include "engine/core/AssetReference.h"
#include "platform/IRemoteConfig.h"
#include "services/RemoteConfigState.h"

namespace Orrindale::Kestova::Services {

class LoadRemoteConfig : public Orrindale::BaseBehaviour, public RemoteConfigReader {
public:
    // Minimum time between fetches the service is told: 12 hours; none in a development build.
    static constexpr std::uint64_t kMinimumFetchIntervalMs = 43'200'000;

    std::vector<engine::AssetReference<BaseRemoteConfig>> Configs;  // the participating assets
    platform::IRemoteConfig* Remote = nullptr;                      // set by Init
    RemoteConfigState State = RemoteConfigState::None;

    bool IsReady() const { return State == RemoteConfigState::Done || State == RemoteConfigState::Failed; }
    // Starts the sequence with the current engine's service; it runs once: a second call does nothing.
    void Init() override;

    void ApplyFloat(std::string_view key, float& field) override;
    void ApplyUShort(std::string_view key, std::uint16_t& field) override;
    void ApplyUInt(std::string_view key, std::uint32_t& field) override;
    void ApplyInt(std::string_view key, std::int32_t& field) override;
    void ApplyByte(std::string_view key, std::uint8_t& field) override;
    void ApplyBool(std::string_view key, bool& field) override;
    void ApplyString(std::string_view key, std::string& field) override;
    void ApplyColor(std::string_view key, engine::Color32& field) override;
    std::string ValueText(std::string_view key) const override;
    void Refused(std::string_view key) override { refused_.emplace(key); }

    // What the defaults step published.
    const RemoteConfigDefaults& PublishedDefaults() const { return defaults_; }
    // The keys whose value text differs from the published default and was taken, with that text
    // (a text that did not parse or broke its rule changed nothing).
    std::map<std::string, std::string> Changed() const;
    int ParseErrors() const { return parseErrors_; }
    // The failure's error line; empty unless Failed.
    const std::string& Error() const { return error_; }

    // The strict readers: the whole text (white space around it allowed) must be the type's form.
    // Floats: optional sign, digits with an optional decimal point, optional exponent; no "nan",
    // "inf", hexadecimal or trailing text, and within the float's range. Integers: optional sign
    // and decimal digits only, within the type's range. Booleans: "True" or "False" in any case.
    // Colours: a hexadecimal number of at most 8 digits, optionally after "0x".
    static bool ParseFloat(std::string_view text, float& out);
    static bool ParseInteger(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& out);
    static bool ParseBool(std::string_view text, bool& out);
    static bool ParseColor(std::string_view text, engine::Color32& out);

private:
    void Advance();
    void Fail(std::string error);
    void FailTask(platform::ServiceTask task);
    // Advances when the task completed, else fails; nothing when this component went.
    platform::IRemoteConfig::TaskCallback Then();
    void ParseFailed(std::string_view key, const std::string& text, const char* type);
    template <class T>
    void ApplyInteger(std::string_view key, T& field, const char* type);

    bool started_ = false;
    RemoteConfigDefaults defaults_;
    std::string error_;
    int parseErrors_ = 0;
    std::set<std::string, std::less<>> refused_;
};

}  // namespace Orrindale::Kestova::Services
