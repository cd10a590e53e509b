/*
 * Records analytics calls in three places: a list in memory, the engine log and a file of JSON
 * lines. Game and engine events share one path and differ by their sink, while screens and user
 * properties build their own records. The dependency check is answered through the main-thread
 * queue as the settings say.
 */
#include "platform/LocalAnalytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

namespace platform {

namespace {

// Invalid UTF-8 is replaced instead of throwing, so odd text in an event cannot break the caller.
std::string Dump(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::int64_t Frame() {
    const engine::Engine* engine = engine::Engine::TryCurrent();
    return engine != nullptr ? engine->clock.frameCount : 0;
}

// The ordered type keeps insertion order, so time and frame lead each line.
nlohmann::ordered_json Stamp() {
    nlohmann::ordered_json json;
    json["time"] = engine::WallClock::Now();
    json["frame"] = Frame();
    return json;
}

}  // namespace

// An empty data directory leaves `path_` empty, which turns off the file while memory and log go
// on recording.
LocalAnalytics::LocalAnalytics(const std::filesystem::path& dataDirectory, MainThreadQueue& queue,
                               AnalyticsSettings settings)
    : path_(dataDirectory.empty() ? std::filesystem::path() : dataDirectory / kFileName),
      queue_(queue),
      settings_(std::move(settings)) {}

void LocalAnalytics::CheckAndFixDependencies(StatusCallback callback) {
    if (settings_.NoAnswer) return;
    std::weak_ptr<int> alive = alive_;
    queue_.Post(
        [this, alive, callback = std::move(callback)] {
            // The token is tested before `settings_` is read, since the object may be gone when
            // the queue gets here.
            if (!alive.expired() && callback) callback(settings_.Dependencies);
        },
        settings_.LatencyFrames);
}

void LocalAnalytics::Append(const std::string& line) const {
    if (path_.empty()) return;
    if (!engine::AppendLog::Append(path_, line, maxBytes_))
        engine::Log::Warning("Analytics could not be written to " + path_.string());
}

// `collection` is only recorded: an event logged with collection switched off is still stored,
// logged and written, marked false.
void LocalAnalytics::Event(std::string_view name, const AnalyticsParameters& parameters, const char* sink,
                           bool collection) {
    entries_.push_back({Entry::Kind::Event, std::string(name), parameters, {}, sink, collection, Frame()});
    std::string line = "Analytics event " + std::string(name);
    for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
    engine::Log::Info(line);
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A repeated key keeps its last value here, while the entry and the log line keep both:
    // level=1 then level=2 is written as level 2.
    for (const auto& [key, value] : parameters) params[key] = value;
    nlohmann::ordered_json json = Stamp();
    json["event"] = std::string(name);
    json["parameters"] = std::move(params);
    json["sink"] = sink;
    json["collection"] = collection;
    Append(Dump(json));
}

void LocalAnalytics::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
    Event(name, parameters, "game", collection_);
}

void LocalAnalytics::LogEngineEvent(std::string_view name, const AnalyticsParameters& parameters) {
    // Engine events are marked as collected whatever the game's switch says.
    Event(name, parameters, "engine", true);
}

// The screen class and the collection state go into the memory entry only; the log and the file
// get the screen name.
void LocalAnalytics::LogScreenView(std::string_view screenName, std::string_view screenClass) {
    entries_.push_back({Entry::Kind::Screen,
                        std::string(screenName),
                        {},
                        std::string(screenClass),
                        "game",
                        collection_,
                        Frame()});
    engine::Log::Info("Analytics screen " + std::string(screenName));
    nlohmann::ordered_json json = Stamp();
    json["screen"] = std::string(screenName);
    json["sink"] = "game";
    Append(Dump(json));
}

void LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    entries_.push_back(
        {Entry::Kind::UserProperty, std::string(name), {}, std::string(value), "game", collection_, Frame()});
    engine::Log::Info("Analytics user property " + std::string(name) + "=" + std::string(value));
    nlohmann::ordered_json json = Stamp();
    json["userProperty"] = std::string(name);
    json["value"] = std::string(value);
    Append(Dump(json));
}

// An empty `sink` matches both sources: with two "start" events from the game and one from the
// engine it gives 3, and "engine" gives 1. Screens and user properties of the same name are not
// counted.
int LocalAnalytics::Count(std::string_view name, std::string_view sink) const {
    int n = 0;
    for (const Entry& e : entries_)
        if (e.kind == Entry::Kind::Event && e.name == name && (sink.empty() || e.sink == sink)) ++n;
    return n;
}

}  // namespace platform
