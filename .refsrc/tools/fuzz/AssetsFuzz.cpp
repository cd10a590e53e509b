// libFuzzer target for the JSON asset readers: track definitions, curve assets, car definitions,
// the balance settings and the wheel-smoke table. The first byte picks the reader, the rest is the
// document. Any document must read or be refused without crashing, hanging or growing memory;
// what reads holds values inside the documented ranges, and a curve that reads writes a file that
// reads back to the same curve and the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "car/definition/DataCarPreset.h"
#include "car/handling/WheelParticles.h"
#include "core/balance/Layer.h"
#include "core/balance/Settings.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "road/data/BezierCurve.h"
#include "scenes/track/TrackDefinition.h"

using kestova::scenes::TrackDefinition;
using Orrindale::Kestova::Data::BezierCurve;

namespace {

// Aborting is what makes libFuzzer report the input as a failure. Unlike assert, it still works in
// a build with NDEBUG.
void Check(bool condition) {
    if (!condition) std::abort();
}

// Both ends are included. A NaN fails both comparisons, so a reader that lets one through is
// caught here as well.
bool Within(float v, float min, float max) {
    return v >= min && v <= max;
}

// No value means the reader refused the document, which is a valid outcome; the checks apply to a
// track that was accepted.
void Track(const nlohmann::json& json) {
    const std::optional<TrackDefinition> track = TrackDefinition::FromJson(json, "fuzz");
    if (!track) return;
    Check(
        Within(track->distanceChunk, TrackDefinition::kMinDistanceChunk, TrackDefinition::kMaxDistanceChunk));
    for (int i = 0; i < 3; ++i) {
        Check(Within(track->boundsExpansion[i], 0.0f, TrackDefinition::kMaxBounds));
        Check(Within(track->boundsOffset[i], -TrackDefinition::kMaxBounds, TrackDefinition::kMaxBounds));
    }
    Check(!track->blocks.empty() && track->blocks.size() <= TrackDefinition::kMaxBlocks);
    // Judges the path by its text, without touching the disk: "a/b.json" passes, while "/a" and
    // "a/../b" fail. Whole parts are compared, so a name such as "a..b" is allowed.
    auto below = [](const std::string& path) {
        const std::filesystem::path p(path);
        if (p.has_root_path()) return false;
        for (const auto& part : p)
            if (part == "..") return false;
        return true;
    };
    for (const TrackDefinition::Block& block : track->blocks) {
        Check(below(block.direction));
        Check(block.lanes.size() <= TrackDefinition::kMaxLanes);
        for (const TrackDefinition::Lane& lane : block.lanes) Check(below(lane.curve));
        Check(Within(block.maxTrafficSpeed, 0.0f, TrackDefinition::kMaxTrafficSpeed));
        const auto& s = block.scenery;
        Check(Within(s.shoulder, 0.0f, TrackDefinition::kMaxShoulder));
        // 0 stands beside the range: a spacing is either exactly 0 or at least the minimum, with
        // nothing accepted in between.
        Check(s.lampSpacing == 0.0f ||
              Within(s.lampSpacing, TrackDefinition::kMinLampSpacing, TrackDefinition::kMaxLampSpacing));
        Check(s.signposts >= 0 && s.signposts <= TrackDefinition::kMaxSignposts);
        Check(Within(s.left.density, 0.0f, TrackDefinition::kMaxDensity));
        Check(Within(s.right.density, 0.0f, TrackDefinition::kMaxDensity));
    }
}

// Checks the segments of an accepted curve, then writes it, reads it back and compares.
// RoadProblem is called just to run it on whatever was accepted; its answer doesn't matter here.
void Curve(const nlohmann::json& json) {
    const std::optional<BezierCurve> curve = BezierCurve::FromJson(json, "fuzz");
    if (!curve) return;
    for (const auto& s : curve->Segments()) {
        Check(Within(s.length, 0.0f, BezierCurve::kMaxSegmentLength));
        Check(curve->GetPoint(s.startPointIndex).x != -INFINITY &&
              curve->GetPoint(s.endPointIndex).x != -INFINITY);
    }
    (void)curve->RoadProblem();
    const std::string written = curve->ToJsonText();
    // With exceptions switched off, a parse error comes back as a discarded value, which the next
    // line turns into a failure.
    const nlohmann::json again = nlohmann::json::parse(written, nullptr, false);
    Check(!again.is_discarded());
    const std::optional<BezierCurve> back = BezierCurve::FromJson(again, "fuzz again");
    Check(back.has_value());
    // Exact equality, so a number written with too few digits to read back as the same value fails
    // here.
    Check(back->Points() == curve->Points() && back->Segments() == curve->Segments() &&
          back->BezierPoints() == curve->BezierPoints());
    Check(back->ToJsonText() == written);
}

// FromJson and OnLoad share one try block, since either may refuse the document by throwing. The
// ranges are checked only after both have run.
void Car(const nlohmann::json& json) {
    Orrindale::Kestova::Data::CarPreset car;
    try {
        car.FromJson(json);
        car.OnLoad();
    } catch (const std::exception&) {
        return;  // refused, as the loader would
    }
    const CarTemplateData& t = car.CarTemplate();
    Check(Within(t.Mass, 50.0f, 100000.0f));
    Check(Within(t.Body.WheelRadius, 0.05f, 2.0f));
    Check(car.Id() >= 0 && car.Id() <= 0xFFFF);
    for (const float ratio : car.Config().GearsRatio) Check(Within(ratio, 0.0f, 50.0f));
}

// Here a refusal is an exception derived from std::exception; anything else thrown would leave the
// function and end the process.
void Settings(const nlohmann::json& json) {
    GameBalance::Settings settings;
    try {
        settings.FromJson(json);
    } catch (const std::exception&) {
        return;
    }
    const auto& g = settings.GraphicsSettings();
    Check(g.TargetFPSStandalone() >= 1 &&
          g.TargetFPSStandalone() <= GameBalance::GraphicsSettings::kMaxTargetFPS);
    Check(g.TargetFPSMobile() >= 1 && g.TargetFPSMobile() <= GameBalance::GraphicsSettings::kMaxTargetFPS);
    for (const Layer& layer : settings.SoundSettings().m_Layers)
        Check(layer.value >= 0 && layer.value <= Layer::kMax);
}

// Follows the same pattern as Settings: an exception is a refusal, and an accepted table must keep
// each rate between 0 and the maximum.
void Particles(const nlohmann::json& json) {
    WheelParticles particles;
    try {
        particles.FromJson(json);
    } catch (const std::exception&) {
        return;
    }
    for (const int rate : particles.ParticlesPerSecond)
        Check(rate >= 0 && rate <= WheelParticles::kMaxParticlesPerSecond);
}

}  // namespace

// Called by libFuzzer once per input, many times in one process, which is why the log is silenced
// through a static that is set up once and the assets are unloaded at the end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool init = [] {
        engine::Log::SetQuiet(true);
        return true;
    }();
    (void)init;
    // Without a first byte there is no reader to pick, and data[0] below would read past the
    // input.
    if (size == 0) return 0;
    // References between assets resolve below a folder that holds nothing.
    engine::Resources::SetRoot(std::filesystem::temp_directory_path() / "kestova-fuzz-assets-none");
    const nlohmann::json json = nlohmann::json::parse(data + 1, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    // The remainder spreads all byte values over the five readers: 7 picks case 2, the car. A
    // sixth reader needs a new divisor too, and that changes which reader many saved inputs reach.
    switch (data[0] % 5) {
        case 0:
            Track(json);
            break;
        case 1:
            Curve(json);
            break;
        case 2:
            Car(json);
            break;
        case 3:
            Settings(json);
            break;
        case 4:
            Particles(json);
            break;
    }
    // Nothing is kept from one input to the next.
    engine::Resources::UnloadAll();
    return 0;
}
