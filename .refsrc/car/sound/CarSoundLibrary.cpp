/*
 * Resolves a sound name in three steps: clips registered on the current engine, then clips already
 * synthesised, then the recipe that matches the name. Registrations live in an engine service and
 * the synthesised clips in a process-wide map, so replacing the engine drops the first and keeps
 * the second.
 */
#include "car/sound/CarSoundLibrary.h"

#include <cctype>
#include <map>
#include <set>

#include "car/sound/CarSoundClips.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// The synthesised clips are made once for the process (the same recipe always gives the same
// clip); what a game or a test registers, and which unknown names were reported, are the engine's.
std::map<std::string, std::shared_ptr<engine::AudioClip>>& Made() {
    static std::map<std::string, std::shared_ptr<engine::AudioClip>> made;
    return made;
}

struct Registrations {
    std::map<std::string, std::shared_ptr<engine::AudioClip>> registered;
    std::set<std::string> reported;
};

Registrations& R() {
    return engine::Engine::Current().Services().Get<Registrations>();
}

std::shared_ptr<engine::AudioClip> Make(const std::string& name) {
    if (name == "Engine") return CarSoundClips::EngineLoop();
    if (name == "AsphaltSlip") return CarSoundClips::AsphaltSlip();
    if (name == "GroundSlip") return CarSoundClips::GroundSlip();
    if (name == "Backfire") return CarSoundClips::Backfire(0);
    // Starts at 1 because variant 0 goes by the plain name "Backfire".
    for (int i = 1; i < CarSoundClips::kBackfireVariants; ++i)
        if (name == "Backfire" + std::to_string(i)) return CarSoundClips::Backfire(i);
    for (CarSoundClips::Surface surface : CarSoundClips::kSurfaces) {
        std::string surfaceName = CarSoundClips::SurfaceName(surface);
        // Turns "metal" into "Metal", so that the joined name reads "CollisionMetal".
        if (!surfaceName.empty()) surfaceName[0] = static_cast<char>(std::toupper(surfaceName[0]));
        if (name == "Collision" + surfaceName) return CarSoundClips::CollisionThump(surface);
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<engine::AudioClip> CarSoundLibrary::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    // Without an engine only the built-in clips are there.
    Registrations* r = engine::Engine::TryCurrent() ? &R() : nullptr;
    // Looked up before the made clips, so a registration also replaces a built-in sound that has
    // already been played.
    if (r)
        if (auto it = r->registered.find(name); it != r->registered.end()) return it->second;
    auto& made = Made();
    if (auto it = made.find(name); it != made.end()) return it->second;
    std::shared_ptr<engine::AudioClip> clip = Make(name);
    if (clip) {
        // Only successes are stored; an unknown name is tried again on each call.
        made[name] = clip;
    } else if (!r || r->reported.insert(name).second) {
        // insert().second is true only for a name new to the set; without an engine there is no
        // set, so each failed lookup warns.
        engine::Log::Warning("No car sound named \"" + name + "\"");
    }
    return clip;
}

void CarSoundLibrary::Register(const std::string& name, std::shared_ptr<engine::AudioClip> clip) {
    if (clip)
        R().registered[name] = std::move(clip);
    else
        R().registered.erase(name);
}
