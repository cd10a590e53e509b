/*
 * Resolves sound names to clips. Find prefers a registered clip, then one made earlier, and
 * finally asks Make to build it and keeps the result for later calls. The maps live in one
 * process-wide object.
 */
#include "car/sound/CarSoundLibrary.h"

#include <cctype>
#include <map>
#include <set>

#include "car/sound/CarSoundClips.h"
#include "engine/core/Log.h"

namespace {

struct Library {
    std::map<std::string, std::shared_ptr<engine::AudioClip>> registered;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> made;
    // Names already warned about, so a missing sound requested every frame is logged once.
    std::set<std::string> reported;
};

Library& L() {
    static Library library;
    return library;
}

std::shared_ptr<engine::AudioClip> Make(const std::string& name) {
    if (name == "Engine") return CarSoundClips::EngineLoop();
    if (name == "AsphaltSlip") return CarSoundClips::AsphaltSlip();
    if (name == "GroundSlip") return CarSoundClips::GroundSlip();
    if (name == "Backfire") return CarSoundClips::Backfire(0);
    // Variant 0 is plain "Backfire"; the numbered names start at "Backfire1".
    for (int i = 1; i < CarSoundClips::kBackfireVariants; ++i)
        if (name == "Backfire" + std::to_string(i)) return CarSoundClips::Backfire(i);
    for (CarSoundClips::Surface surface : CarSoundClips::kSurfaces) {
        std::string surfaceName = CarSoundClips::SurfaceName(surface);
        // The first letter is raised to fit the name pattern: a surface called "mud" would answer
        // to "CollisionMud".
        if (!surfaceName.empty()) surfaceName[0] = static_cast<char>(std::toupper(surfaceName[0]));
        if (name == "Collision" + surfaceName) return CarSoundClips::CollisionThump(surface);
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<engine::AudioClip> CarSoundLibrary::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    Library& l = L();
    if (auto it = l.registered.find(name); it != l.registered.end()) return it->second;
    if (auto it = l.made.find(name); it != l.made.end()) return it->second;
    std::shared_ptr<engine::AudioClip> clip = Make(name);
    if (clip) {
        l.made[name] = clip;
    } else if (l.reported.insert(name).second) {
        engine::Log::Warning("No car sound named \"" + name + "\"");
    }
    return clip;
}

// A null clip removes the override, after which Find falls back to the built clip of that name if
// there is one.
void CarSoundLibrary::Register(const std::string& name, std::shared_ptr<engine::AudioClip> clip) {
    if (clip)
        L().registered[name] = std::move(clip);
    else
        L().registered.erase(name);
}

void CarSoundLibrary::ResetRegistered() {
    L().registered.clear();
}
