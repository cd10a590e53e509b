/*
 * Looks values up in two maps, the activated ones before the defaults, and fills those maps
 * through queued requests that succeed or fail as configured. The outcome of a settings, defaults
 * or fetch request is fixed when it is made, but its effect is applied only when the answer is
 * delivered. A successful fetch takes the cached values while they are fresh; otherwise it copies
 * the configured server values and rewrites the cache. Requests with equal latency are answered in
 * posting order, so fetch settings sent just before a fetch already govern its cache check.
 */
#include "platform/LocalRemoteConfig.h"

#include <nlohmann/json.hpp>
#include <span>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/storage/AtomicFile.h"

namespace platform {

LocalRemoteConfig::LocalRemoteConfig(std::filesystem::path dataDirectory, MainThreadQueue& queue,
                                     RemoteConfigSettings settings)
    : dataDirectory_(std::move(dataDirectory)), queue_(queue), settings_(std::move(settings)) {}

std::filesystem::path LocalRemoteConfig::CachePath() const {
    return dataDirectory_.empty() ? std::filesystem::path() : dataDirectory_ / kCacheFile;
}

void LocalRemoteConfig::CheckAndFixDependencies(StatusCallback callback) {
    // The token dies with this object, so the callback can tell that `this` is gone before
    // touching it. The dependency status is read at delivery and reflects later changes to the
    // settings.
    std::weak_ptr<int> alive = alive_;
    queue_.Post(
        [this, alive, callback = std::move(callback)] {
            if (alive.expired()) return;
            if (callback) callback(settings_.Dependencies);
        },
        settings_.LatencyFrames);
}

void LocalRemoteConfig::Answer(RemoteConfigSettings::Outcome outcome, TaskCallback callback,
                               std::function<void()> onSuccess) {
    std::weak_ptr<int> alive = alive_;
    queue_.Post(
        [alive, outcome, callback = std::move(callback), onSuccess = std::move(onSuccess)] {
            if (alive.expired()) return;
            // Starting from Faulted means an outcome other than Ok or Cancel is reported as a
            // fault, including Hang for the settings and defaults requests.
            ServiceTask task = ServiceTask::Faulted;
            if (outcome == RemoteConfigSettings::Outcome::Ok) task = ServiceTask::Completed;
            if (outcome == RemoteConfigSettings::Outcome::Cancel) task = ServiceTask::Cancelled;
            // The change is applied before the caller is told, so its callback already sees the
            // new state.
            if (task == ServiceTask::Completed && onSuccess) onSuccess();
            if (callback) callback(task);
        },
        settings_.LatencyFrames);
}

void LocalRemoteConfig::SetConfigSettings(const RemoteConfigFetchSettings& settings, TaskCallback callback) {
    Answer(settings_.Settings, std::move(callback), [this, settings] { fetchSettings_ = settings; });
}

void LocalRemoteConfig::SetDefaults(Values defaults, TaskCallback callback) {
    // The closure is mutable so that its map can be moved into place. The new defaults replace the
    // former set; they are not merged.
    Answer(settings_.Defaults, std::move(callback),
           [this, defaults = std::move(defaults)]() mutable { defaults_ = std::move(defaults); });
}

void LocalRemoteConfig::FetchAndActivate(TaskCallback callback) {
    if (settings_.Fetch == RemoteConfigSettings::Outcome::Hang) {
        // Never answered by the server: the request runs into its time-out and faults.
        const double timeout = fetchSettings_.FetchTimeoutInMilliseconds > 0
                                   ? static_cast<double>(fetchSettings_.FetchTimeoutInMilliseconds) / 1000.0
                                   : settings_.FetchTimeoutSeconds;
        std::weak_ptr<int> alive = alive_;
        queue_.PostAfterSeconds(
            [alive, callback = std::move(callback)] {
                if (!alive.expired() && callback) callback(ServiceTask::Faulted);
            },
            timeout);
        return;
    }
    Answer(settings_.Fetch, std::move(callback), [this] { Activate(); });
}

void LocalRemoteConfig::Activate() {
    const std::int64_t now = engine::WallClock::Now();
    Values cached;
    if (ReadCache(now, cached)) {
        active_ = std::move(cached);
        ++cachedFetches_;
        return;
    }
    // Copied, not moved, so the server still has its values for the next fetch. This must precede
    // WriteCache, which saves the active map.
    active_ = settings_.Values;
    ++serverFetches_;
    WriteCache(now);
}

// `values` is changed only when the result is true; an absent, stale or malformed cache leaves it
// as it was.
bool LocalRemoteConfig::ReadCache(std::int64_t now, Values& values) const {
    const std::filesystem::path path = CachePath();
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return false;
    std::string text, error;
    if (!engine::AtomicFile::ReadAll(path, text, error, 1u << 22)) {
        engine::Log::Warning("The remote config cache cannot be read (" + error + "); fetching again.");
        return false;
    }
    try {
        const nlohmann::json json = nlohmann::json::parse(text);
        const std::int64_t fetched = json.at("fetchTime").get<std::int64_t>();
        // A cache from the future (the clock was set back) is as stale as an old one.
        const auto interval =
            static_cast<std::int64_t>(fetchSettings_.MinimumFetchIntervalInMilliseconds / 1000);
        // With 3600000 ms the interval is 3600 seconds: a cache aged 3599 is used and one aged
        // 3600 is not. An interval below 1000 ms divides to 0 and disables the cache.
        if (interval <= 0 || fetched > now || now - fetched >= interval) return false;
        // Collected separately, because a value that is not a string throws partway through the
        // loop.
        Values read;
        for (auto it = json.at("values").begin(); it != json.at("values").end(); ++it)
            read[it.key()] = it.value().get<std::string>();
        values = std::move(read);
        return true;
    } catch (const std::exception&) {
        engine::Log::Warning("The remote config cache " + path.string() +
                             " is not readable; fetching again.");
        return false;
    }
}

void LocalRemoteConfig::WriteCache(std::int64_t now) const {
    const std::filesystem::path path = CachePath();
    if (path.empty()) return;
    nlohmann::ordered_json json;
    json["fetchTime"] = now;
    json["values"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : active_) json["values"][key] = value;
    // The replace handler substitutes invalid UTF-8, which would otherwise make dump() throw out
    // of the queued answer.
    const std::string text =
        json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::string error;
    if (!engine::AtomicFile::Write(
            path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error))
        engine::Log::Warning("The remote config cache cannot be written: " + error);
}

// An activated value wins even when it is an empty string; nullopt means neither map has the key.
std::optional<std::string> LocalRemoteConfig::GetValue(std::string_view key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return std::nullopt;
}

}  // namespace platform
