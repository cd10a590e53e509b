#pragma once
// The weather of a track scene: how it changes the theme's sky and light, and the objects that
// make it (the sandstorm with its blowing sand; the rain, its sound, and thunder with lightning
// that lights up the sun).
#include "scenes/track/ThemeStyle.h"
#include "scenes/track/TrackDefinition.h"

namespace engine {
class GameObject;
class Light;
class ParticleSystem;
}  // namespace engine

namespace kestova::scenes {

class WeatherBuilder {
public:
    static constexpr const char* kWeatherObject = "Weather";
    static constexpr const char* kThunderController = "Weather/Thunder";
    static constexpr const char* kRainParticles = "Configs/RainParticles";
    static constexpr const char* kSandParticles = "Configs/SandParticles";
    // The sun's strength under rain clouds; the flash clip starts and ends at it.
    static constexpr float kRainSunIntensity = 0.6f;

    // The theme's look under the weather: a darker, greyer sky for rain, dust for a sandstorm.
    static ThemeStyle Styled(const ThemeStyle& style, Weather weather);
    // Adds the weather's objects to the scene being built; clear weather adds none. Headless the
    // particle curtains (rain, blowing sand) are left out: nobody sees them.
    static void Build(Weather weather, engine::Light& sun);
    // The curtains, under the weather object, riding over the main camera.
    static engine::ParticleSystem& RainCurtain(engine::GameObject& weather);
    static engine::ParticleSystem& SandCurtain(engine::GameObject& weather);
};

}  // namespace kestova::scenes
