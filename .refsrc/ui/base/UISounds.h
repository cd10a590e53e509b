#pragma once
// The interface's own sounds, synthesised once for the process (clips never change): a button
// click, the whoosh of a window coming in or going out, and the tick of a counting number.
#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
}

namespace Orrindale::Kestova {

class UISounds {
public:
    static const std::shared_ptr<engine::AudioClip>& Click();
    static const std::shared_ptr<engine::AudioClip>& WhooshIn();
    static const std::shared_ptr<engine::AudioClip>& WhooshOut();
    static const std::shared_ptr<engine::AudioClip>& Tick();
    // By name ("Click", "WhooshIn", "WhooshOut", "Tick"); null for another name.
    static const std::shared_ptr<engine::AudioClip>& Find(std::string_view name);
};

}  // namespace Orrindale::Kestova
