#pragma once
// The car's sounds, made in code from the engine's synth: an engine tone loop that the car's
// sound component pitches with rpm, tyre squeal loops for asphalt and for loose ground, backfire
// pops and collision thumps by surface. Every recipe is deterministic; the clips are mono at
// 48 kHz. Loops repeat without a click; one-shots start and end at silence.
// `kestova-sound-gen` writes them all as WAV files for listening.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

class CarSoundClips {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kBackfireVariants = 3;
    // Firing frequency of the engine loop at pitch 1 (a four-cylinder near 1800 rpm). With the
    // car's pitch formula (0.5 at standstill, 2.25 at full revs) it spans 30 to 135 Hz.
    static constexpr float kEngineFiringHz = 60.0f;

    enum class Surface { Metal, Concrete, Plastic, Wood };
    static constexpr Surface kSurfaces[] = {Surface::Metal, Surface::Concrete, Surface::Plastic,
                                            Surface::Wood};
    static const char* SurfaceName(Surface surface);

    // Loops.
    static std::shared_ptr<engine::AudioClip> EngineLoop();
    static std::shared_ptr<engine::AudioClip> AsphaltSlip();
    static std::shared_ptr<engine::AudioClip> GroundSlip();
    // One-shots. `variant` wraps into 0 .. kBackfireVariants - 1.
    static std::shared_ptr<engine::AudioClip> Backfire(int variant);
    static std::shared_ptr<engine::AudioClip> CollisionThump(Surface surface);

    struct Entry {
        std::string name;  // file-name stem, e.g. "thump_metal"
        bool loop;
        std::shared_ptr<engine::AudioClip> clip;
    };
    static std::vector<Entry> All();
};
