/*
 * Passes named events to a single receiver kept among the current engine's services, so
 * SetReceiver and CustomEvent meet only through that engine.
 */
#include "engine/core/Analytics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct Connection {
    Analytics::Receiver receiver;
};
}  // namespace

void Analytics::CustomEvent(std::string_view name, const Parameters& parameters) {
    Engine* engine = Engine::TryCurrent();
    const Connection* connection = engine ? engine->Services().Find<Connection>() : nullptr;
    // Calling an empty std::function throws, so a disconnected receiver is tested for first.
    if (connection && connection->receiver) connection->receiver(name, parameters);
}

void Analytics::SetReceiver(Receiver receiver) {
    Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) {
        // Disconnecting without an engine stays silent, as nothing is lost.
        if (receiver)
            Log::Warning("An analytics receiver was connected with no engine running; it receives nothing.");
        return;
    }
    engine->Services().Get<Connection>().receiver = std::move(receiver);
}

}  // namespace engine
