/*
 * Keeps one process-wide table from type name to factory; Register fills it, replacing an earlier
 * factory of the same type, and Create looks up and calls.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <map>

namespace engine {

namespace {
// Built on first use, so static initialisers may register in any order.
std::map<std::string, StateMachineBehaviour::Factory, std::less<>>& Factories() {
    static std::map<std::string, StateMachineBehaviour::Factory, std::less<>> factories;
    return factories;
}
}  // namespace

bool StateMachineBehaviour::Register(std::string type, Factory factory) {
    Factories()[std::move(type)] = std::move(factory);
    return true;
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(std::string_view type,
                                                                     const nlohmann::json& settings) {
    const auto it = Factories().find(type);
    return it == Factories().end() ? nullptr : it->second(settings);
}

}  // namespace engine
