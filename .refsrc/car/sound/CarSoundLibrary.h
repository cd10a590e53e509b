#pragma once
// The car sounds by the names the balance settings use ("AsphaltSlip", "CollisionMetal" ...).
// The built-in names are the car's synthesised recipes, made on first use and kept for the
// process; a game or a test may register other clips under any name on the current engine (a
// registered clip wins; a new engine has none).
//
// Built in: "Engine", "AsphaltSlip", "GroundSlip", "Backfire" (the first variant), "Backfire1",
// "Backfire2", and "Collision" + surface ("CollisionMetal", "CollisionConcrete",
// "CollisionPlastic", "CollisionWood").
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

class CarSoundLibrary {
public:
    // Null for an empty or unknown name; an unknown one is logged once as a warning.
    static std::shared_ptr<engine::AudioClip> Find(const std::string& name);
    // A null clip removes the registration.
    static void Register(const std::string& name, std::shared_ptr<engine::AudioClip> clip);
};
