// kestova-sound-gen: writes the car's synthesised sounds as WAV files, so they can be listened to
// and inspected with ordinary audio tools.
//   kestova-sound-gen [--float] OUTDIR
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "car/sound/CarSoundClips.h"
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"

// The exit code is 0 after the help text or a full run, 2 for a bad command line and 1 when making
// or saving a sound fails. The loop stops at the first failure, and files saved before it stay in
// place.
int main(int argc, char** argv) {
    engine::WavFormat format = engine::WavFormat::Pcm16;
    std::string outDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--float") {
            format = engine::WavFormat::Float32;
        } else if (arg == "--help" || arg == "-h") {
            std::puts(
                "usage: kestova-sound-gen [--float] OUTDIR\n"
                "Writes the car's engine loop, slip loops, backfires and collision thumps as WAV files\n"
                "(16-bit PCM, or 32-bit float with --float).");
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            // This test comes after the known options, so a directory whose name starts with a
            // dash has to be given as "./-name".
            std::fprintf(stderr, "kestova-sound-gen: unknown option '%s'\n", arg.c_str());
            return 2;
        } else if (outDir.empty()) {
            outDir = arg;
        } else {
            std::fprintf(stderr, "kestova-sound-gen: more than one output directory given\n");
            return 2;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "usage: kestova-sound-gen [--float] OUTDIR\n");
        return 2;
    }
    // With an error code the call reports failure instead of throwing. A directory that is already
    // there is no error.
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "kestova-sound-gen: cannot create '%s': %s\n", outDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    for (const auto& e : CarSoundClips::All()) {
        if (!e.clip) {
            std::fprintf(stderr, "kestova-sound-gen: recipe '%s' made no clip\n", e.name.c_str());
            return 1;
        }
        const std::string path = (std::filesystem::path(outDir) / (e.name + ".wav")).string();
        if (!engine::WavFile::Save(path, *e.clip, format)) return 1;  // the error is logged
        const auto& d = e.clip->data();
        // For a loop this is the step heard where the end meets the start: a first value of 0.02
        // and a last of -0.01 print as 0.0300. A smaller step wraps more smoothly. An empty clip
        // gives 0, since front and back need at least one value.
        const float jump = d.empty() ? 0.0f : std::abs(d.front() - d.back());
        std::fputs(
            fmt::format("{:<28} {:6.3f} s  peak {:.3f}  {}\n", path, e.clip->length(), engine::Synth::Peak(d),
                        e.loop ? fmt::format("loop (wrap step {:.4f})", jump) : "one-shot")
                .c_str(),
            stdout);
    }
    return 0;
}
