#pragma once
// The game's advert object, made once at start-up and kept across scenes: the service binding,
// the advert manager, the profile's switch (Disabler) and an early rewarded-video request.
namespace engine {
class GameObject;
}

namespace kestova::scenes {

class AdvertsBuilder {
public:
    static constexpr const char* kObjectName = "Adverts";
    static constexpr const char* kEarlyUnit = "Adverts/Units/Menu";

    // Needs the advertising service connected (platform::IAdvertising::SetCurrent).
    static engine::GameObject& Build();
};

}  // namespace kestova::scenes
