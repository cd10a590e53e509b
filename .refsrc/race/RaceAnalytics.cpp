/*
 * Sends race events and screen views to a game or engine sink, then hands a copy of each to the
 * listeners kept in the running engine's services. Each sender ends in Tell, directly or through
 * another sender, so listeners hear of a delivery after its sink was called. They learn what was
 * sent, not whether a sink took it: a screen view reaches them even when no Analytics service is
 * alive.
 */
#include "race/RaceAnalytics.h"

#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "platform/IAnalytics.h"
#include "services/Analytics.h"

namespace {

struct RaceAnalyticsTaps {
    engine::CallbackList<const RaceAnalyticsDelivery&> taps;
};

void Tell(RaceAnalyticsDelivery::Sink sink, RaceAnalyticsDelivery::Kind kind, std::string_view name,
          const RaceAnalytics::Parameters& parameters) {
    // Listeners are optional: without a running engine, or with no list found in its services,
    // only the telling is dropped and the send to the sink still stands.
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) return;
    RaceAnalyticsTaps* taps = engine->Services().Find<RaceAnalyticsTaps>();
    if (taps == nullptr) return;
    // The delivery owns copies of its strings but is itself a temporary, so a listener that keeps
    // it past the call must copy it.
    taps->taps.Invoke(RaceAnalyticsDelivery{sink, kind, std::string(name), parameters});
}

}  // namespace

using Orrindale::Kestova::Services::Analytics;
using Orrindale::Kestova::Services::AnalyticsValue;
using Orrindale::Kestova::Services::EventParameters;
using Orrindale::Kestova::Services::EventType;

void RaceAnalytics::Event(std::string_view name, const Parameters& parameters) {
    if (Analytics* analytics = engine::FindService<Analytics>()) {
        EventParameters values;
        values.reserve(parameters.size());
        for (const auto& [key, value] : parameters) values.emplace_back(key, AnalyticsValue(value));
        analytics->LogEvent(std::string(name), values);
    } else {
        platform::IAnalytics::Log(name, parameters);
    }
    Tell(RaceAnalyticsDelivery::Sink::Game, RaceAnalyticsDelivery::Kind::Event, name, parameters);
}

void RaceAnalytics::EngineEvent(std::string_view name, const Parameters& parameters) {
    engine::Analytics::CustomEvent(name, parameters);
    Tell(RaceAnalyticsDelivery::Sink::Engine, RaceAnalyticsDelivery::Kind::Event, name, parameters);
}

void RaceAnalytics::Both(std::string_view name, const Parameters& parameters) {
    Event(name, parameters);
    EngineEvent(name, parameters);
}

void RaceAnalytics::Screen(std::string_view name) {
    if (Analytics* analytics = engine::FindService<Analytics>())
        analytics->LogEvent(EventType::Screen, std::string(name));
    Tell(RaceAnalyticsDelivery::Sink::Game, RaceAnalyticsDelivery::Kind::Screen, name, {});
}

void RaceAnalytics::RewardedVideo(std::string_view placement) {
    Event("RewardedVideo", {{"Name", std::string(placement)}});
}

engine::CallbackList<const RaceAnalyticsDelivery&>& RaceAnalytics::Taps() {
    return engine::Engine::Current().Services().Get<RaceAnalyticsTaps>().taps;
}
