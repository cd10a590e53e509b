#pragma once
// The interface's own sounds, synthesised once for the process (clips never change): a button
// click, the whoosh of a window coming in or going out, and the tick of a counting number.
#include <memory>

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
};

}  // namespace Orrindale::Kestova
