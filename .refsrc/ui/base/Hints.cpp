/*
 * Deals the messages like a deck of cards: Queue holds indexes into Messages, and Current is the
 * next position to deal. OnLoad rebuilds the queue to match the messages, so it has to run after
 * every change to them; SetMessages does this itself, FromJson leaves it to the caller.
 */
#include "ui/base/Hints.h"

#include <nlohmann/json.hpp>
#include <numeric>
#include <utility>

#include "engine/core/Log.h"
#include "engine/math/Random.h"

namespace Orrindale::Kestova {

void Hints::SetMessages(std::vector<std::string> messages) {
    Messages = std::move(messages);
    OnLoad();
}

void Hints::OnLoad() {
    if (Messages.empty()) {
        Queue.clear();
        Current = 0;
        return;
    }
    Queue.resize(Messages.size());
    std::iota(Queue.begin(), Queue.end(), 0);
    Current = 0;
}

std::string Hints::NextHint() {
    const int n = static_cast<int>(Messages.size());
    // A queue of another length means OnLoad hasn't run since the messages changed.
    if (n == 0 || static_cast<int>(Queue.size()) != n) {
        engine::Log::Error("Hints \"" + assetPath() + "\" has no messages to show.");
        return {};
    }
    if (Current < 0 || Current >= n) Current = 0;
    // Position 0 starts a cycle. With n = 4, i takes 0 and 1; with fewer than three messages
    // nothing is swapped and the order stays.
    if (Current == 0)
        for (int i = 0; i <= n - 3; ++i) std::swap(Queue[i], Queue[engine::Random::Range(i, n)]);
    const int message = Queue[static_cast<std::size_t>(Current)];
    Current = (Current + 1) % n;
    if (message < 0 || message >= n) return {};
    return Messages[static_cast<std::size_t>(message)];
}

void Hints::FromJson(const nlohmann::json& json) {
    ScriptableObject::FromJson(json);
    // Without a "Messages" array the present messages stay; items that aren't strings are skipped.
    if (const auto found = json.find("Messages"); found != json.end() && found->is_array()) {
        Messages.clear();
        for (const nlohmann::json& item : *found)
            if (item.is_string()) Messages.push_back(item.get<std::string>());
    }
}

}  // namespace Orrindale::Kestova
