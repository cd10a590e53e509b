/*
 * Forwards named events with their parameters to one replaceable receiver; while none is set,
 * CustomEvent does nothing.
 */
#include "engine/core/Analytics.h"

namespace engine {

namespace {
// Built on first use, so static initialisation order cannot matter.
Analytics::Receiver& CurrentReceiver() {
    static Analytics::Receiver receiver;
    return receiver;
}
}  // namespace

void Analytics::CustomEvent(std::string_view name, const Parameters& parameters) {
    if (const Receiver& receiver = CurrentReceiver()) receiver(name, parameters);
}

void Analytics::SetReceiver(Receiver receiver) {
    CurrentReceiver() = std::move(receiver);
}

}  // namespace engine
