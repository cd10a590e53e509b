// kestova-drift-probe: drives the real cars headless on a flat plane with the scripted drifter
// (tools/drift) and reports how long each holds a slide, or logs one run frame by frame.
//   kestova-drift-probe [--car ID|NAME]... [--trace] [--autopilot] [--plane M] [--kick handbrake|power|lift]
//   [--dir 1|-1]
//                       [--set NAME=VALUE]... [--regime NAME=VALUE]... [--seconds S]
// --plane sets the side of the square box the cars drive on (6000 m).
// --autopilot drives with the game's Autopilot (its drift mode) instead of the drifter.
// --keys drives with the keyboard player (KeyboardDrifter::PlayerFor the car's drive type): arrow
// keys and space through the engine's input and the car's input component; --set changes it as
// the drifter (and reaction=S, tap=S, bias=V, awdFeeds=0|1), --axis Horizontal.sensitivity=V
// (gravity, snap, deadZone; or Vertical.) the axes' feel.
// --set changes the drifter (target, steer, steerRate, throttle, throttleGain, throttleRate,
// entry, minKmh, hold, kickAngle); --regime changes a field of the drift regime (HelpSteerPower,
// AngularVelocityHelpPower, MaxAngularVelocityHelpAngle, InMax, InMin, SteerSpeed).
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "car/autopilot/Autopilot.h"
#include "car/builder/CarBuilder.h"
#include "car/definition/DataCarPreset.h"
#include "car/handling/CarController.h"
#include "car/input/PlayerControl.h"
#include "core/balance/B.h"
#include "core/balance/DriftRegimeSettings.h"
#include "core/balance/GameSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/CarCatalog.h"
#include "tools/drift/DriftHoldDriver.h"
#include "tools/drift/KeyboardDrifter.h"

namespace {

// Carries the scripted driver's decision to the car on each Update. The driver is borrowed: it
// lives on RunCar's stack and has to outlast the engine steps that call this.
class ProbeDriver : public engine::Component {
public:
    DriftHoldDriver* driver = nullptr;
    engine::Ref<CarController> car;
    void Update() override {
        if (!car || !driver) return;
        const DriftInputs in = driver->Drive(*car, engine::Time::deltaTime());
        car->UpdateControls(in.horizontal, in.vertical, in.brake, in.handbrake);
    }
};

// What one run measured. The figures marked as over that run belong to the longest stretch in the
// window; if there was none, held stays 0 and minKmh keeps its huge start value, which main prints
// as 0.
struct Result {
    float held = 0.0f;       // longest run inside the window, seconds
    float meanAngle = 0.0f;  // over that run
    float wobble = 0.0f;     // standard deviation of the angle over that run
    float maxAngle = 0.0f;
    float minKmh = 1e9f;  // over that run
    bool spun = false;
    float endAngle = 0.0f;
    float endKmh = 0.0f;
};

// Maps a --set name to a field of the scripted driver and returns false for a name it doesn't
// know, leaving the settings as they were. Most names are shared with SetKeyField, so a new
// setting that both drivers have needs a branch in each.
bool SetField(DriftHoldSettings& s, const std::string& name, float v) {
    if (name == "target")
        s.targetAngle = v;
    else if (name == "steer")
        s.steerGain = v;
    else if (name == "steerRate")
        s.steerRateGain = v;
    else if (name == "steerI")
        s.steerIntegralGain = v;
    else if (name == "throttle")
        s.throttleBase = v;
    else if (name == "throttleGain")
        s.throttleGain = v;
    else if (name == "throttleRate")
        s.throttleRateGain = v;
    else if (name == "entry")
        s.entryKmh = v;
    else if (name == "minKmh")
        s.minKmh = v;
    else if (name == "hold")
        s.holdSeconds = v;
    else if (name == "kickAngle")
        s.kickAngle = v;
    else if (name == "kickSeconds")
        s.kickSeconds = v;
    else if (name == "keyboard")
        s.keyboard = v != 0.0f;
    else
        return false;
    return true;
}

// The keyboard player's fields that --set can change (the drifter's names).
bool SetKeyField(KeyboardDrifterSettings& k, const std::string& name, float v) {
    if (name == "target")
        k.targetAngle = v;
    else if (name == "steer")
        k.steerGain = v;
    else if (name == "steerRate")
        k.steerRateGain = v;
    else if (name == "steerI")
        k.steerIntegralGain = v;
    else if (name == "throttle")
        k.throttleBase = v;
    else if (name == "throttleGain")
        k.throttleGain = v;
    else if (name == "throttleRate")
        k.throttleRateGain = v;
    else if (name == "entry")
        k.entryKmh = v;
    else if (name == "minKmh")
        k.minKmh = v;
    else if (name == "hold")
        k.holdSeconds = v;
    else if (name == "kickAngle")
        k.kickAngle = v;
    else if (name == "kickSeconds")
        k.kickSeconds = v;
    else if (name == "reaction")
        k.reactionSeconds = v;
    else if (name == "tap")
        k.minTapSeconds = v;
    else if (name == "bias")
        k.steerBias = v;
    else if (name == "awdFeeds")
        k.awdThrottleFeeds = v != 0.0f;
    else
        return false;
    return true;
}

// Records one axis change, with the key split at its first dot: "Horizontal.snap" gives the axis
// Horizontal and the field snap. Changes to the same axis gather in one entry, so several --axis
// options add up. Returns false for a key without a dot, another axis or an unknown field.
bool SetAxis(std::vector<std::pair<std::string, engine::AxisSettings>>& axes, const std::string& key,
             float v) {
    const auto dot = key.find('.');
    if (dot == std::string::npos) return false;
    const std::string name = key.substr(0, dot), field = key.substr(dot + 1);
    if (name != "Horizontal" && name != "Vertical") return false;
    auto it = std::find_if(axes.begin(), axes.end(), [&](const auto& a) { return a.first == name; });
    if (it == axes.end()) {
        // A new entry starts from the axis settings of a fresh InputState, so fields that aren't
        // named on the command line keep the engine's own feel when the whole struct is applied in
        // RunCar.
        axes.emplace_back(name, engine::InputState().axisSettings(name));
        // Adding to the vector may move its storage, which would leave the old iterator dangling.
        it = axes.end() - 1;
    }
    if (field == "sensitivity")
        it->second.sensitivity = v;
    else if (field == "gravity")
        it->second.gravity = v;
    else if (field == "snap")
        it->second.snap = v != 0.0f;
    else if (field == "deadZone")
        it->second.deadZone = v;
    else
        return false;
    return true;
}

// Writes straight into the regime object it is given. main passes the loaded balance settings, so
// a change holds for the cars run afterwards, not for a single one.
bool SetRegime(GameBalance::RegimeSettings& r, const std::string& name, float v) {
    if (name == "HelpSteerPower")
        r.m_HelpSteerPower = v;
    else if (name == "AngularVelocityHelpPower")
        r.m_AngularVelocityHelpPower = v;
    else if (name == "MaxAngularVelocityHelpAngle")
        r.m_MaxAngularVelocityHelpAngle = v;
    else if (name == "InMax")
        r.m_AngularVelucityInMaxAngle = v;
    else if (name == "InMin")
        r.m_AngularVelucityInMinAngle = v;
    else if (name == "SteerSpeed")
        r.m_SteerAngleChangeSpeed = v;
    else if (name == "MinSpeed")
        r.m_MinSpeedForSteerHelp = v;
    else
        return false;
    return true;
}

// The keyboard mode's options, kept as raw name and value pairs because the base player depends on
// the car's drive type, which is known only once RunCar has built the car.
struct KeysMode {
    bool on = false;
    std::vector<std::pair<std::string, float>> sets;  // --set, applied over the player for the car
    std::vector<std::pair<std::string, engine::AxisSettings>> axes;
};

// Runs one car in an engine of its own: builds the ground and the car, attaches one driver, lets
// the car settle, then steps and measures. The keyboard player goes first, then the autopilot,
// then the scripted driver, so --keys wins if --autopilot is given as well. An id that can't be
// built ends the whole program with code 2.
Result RunCar(int id, const DriftHoldSettings& settings, float seconds, bool trace, bool autopilot,
              float plane, const KeysMode& keys) {
    engine::Engine engine;
    // Declared out here because the input device below keeps a reference to it through the whole
    // run; the real settings are assigned once the car's drive type is known.
    KeyboardDrifter player;
    engine::InputSystem* input = keys.on ? &engine.AddSystem<engine::InputSystem>() : nullptr;
    if (input)
        for (const auto& [name, axis] : keys.axes) engine::Input::state().SetAxisSettings(name, axis);
    auto& ground = engine::GameObject::Create("Road");
    ground.SetLayer(8);
    // The box is 1 m thick, so its centre at -0.5 puts the road surface at height 0.
    ground.transform().SetPosition(engine::Vector3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3(plane, 1.0f, plane));

    CarPose pose;
    // Starts off centre to leave a long run ahead: with a 6000 m plane the car stands at z =
    // -2400, 600 m from one edge and 5400 m from the other.
    pose.position = engine::Vector3(0.0f, 0.0f, -0.4f * plane);
    engine::GameObject* object = CarBuilder::BuildCar(id, pose);
    if (!object) {
        std::fprintf(stderr, "kestova-drift-probe: no car %d\n", id);
        std::exit(2);
    }
    auto* car = object->GetComponent<CarController>();
    DriftHoldDriver driver(settings);
    Autopilot* pilot = nullptr;
    if (input) {
        KeyboardDrifterSettings k = KeyboardDrifter::PlayerFor(car->CarConfig.DriveType);
        k.direction = settings.direction;
        k.kick = settings.kick;
        // Applied after PlayerFor, so that a --set value overrides the player's own for this drive
        // type. The names were checked in main, so the result isn't needed here.
        for (const auto& [name, value] : keys.sets) SetKeyField(k, name, value);
        player = KeyboardDrifter(k);
        // Deciding and pressing happen in one device call, so the keys written are those chosen
        // from the car's state in that same frame.
        input->AddDevice([&player, car] {
            player.Drive(*car, engine::Time::deltaTime());
            player.Press(engine::Input::state());
        });
        object->AddComponent<PlayerControl>();
    } else if (autopilot) {
        pilot = &object->AddComponent<Autopilot>();
        pilot->SlideDirection = settings.direction;
    } else {
        auto& probe = object->AddComponent<ProbeDriver>();
        probe.SetExecutionOrder(-10);
        probe.driver = &driver;
        probe.car = car;
    }
    auto* body = car->rigidbody();

    // These steps come before the measuring loop, so they count neither towards the requested
    // seconds nor in the trace's t column.
    for (int i = 0; i < 60; ++i) engine.Step();  // settle on the springs

    if (trace)
        std::puts(
            "t,phase,angle,yaw,kmh,steerIn,wheelSteer,throttle,hb,gear,rpm,"
            "fl_sx,fl_sy,fr_sx,fr_sy,rl_sx,rl_sy,rr_sx,rr_sy,fl_load,fr_load,rl_load,rr_load");
    Result r;
    // Running totals of the current stretch, each frame weighted by its 1/60 s. That makes sum /
    // run the mean angle and sumSq / run the mean of the squares, without storing the samples.
    float run = 0.0f, sum = 0.0f, sumSq = 0.0f, runMin = 1e9f;
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
        engine.Step();
        const float t = static_cast<float>(i + 1) / 60.0f;
        // The sign is dropped so that slides to either side are measured against the same window.
        const float angle = std::fabs(car->VelocityAngle);
        const float kmh = car->SpeedInHour();
        const DriftHoldDriver::Phase phase = input ? player.phase() : driver.phase();
        // The kick counts as well, because the car can already be inside the angle window before
        // the driver goes over to Hold. The autopilot has a phase type of its own and is asked
        // separately.
        const bool holding =
            pilot ? pilot->phase() == Autopilot::Phase::Hold || pilot->phase() == Autopilot::Phase::Kick
                  : phase == DriftHoldDriver::Phase::Hold || phase == DriftHoldDriver::Phase::Kick;
        // Launch and recovery are left out, so a large angle while the car straightens up changes
        // neither the maximum nor the spin flag.
        if (holding) {
            r.maxAngle = std::max(r.maxAngle, angle);
            if (angle > 100.0f) r.spun = true;
        }
        // One frame outside the window ends the stretch: 3 s of sliding, a single frame at 61
        // degrees and 2 s more give a held time of about 3 s, not 5 s.
        if (holding && angle >= 20.0f && angle <= 60.0f && kmh > 40.0f) {
            run += 1.0f / 60.0f;
            sum += angle / 60.0f;
            sumSq += angle * angle / 60.0f;
            runMin = std::min(runMin, kmh);
            // Copied while the current stretch is the longest so far, so a shorter one later
            // leaves the figures alone, and one that is still going at the last frame is counted
            // too.
            if (run > r.held) {
                r.held = run;
                r.meanAngle = sum / run;
                // Mean of the squares minus the square of the mean: equal time at 30 and 40
                // degrees gives 1250 - 35 * 35 = 25, a deviation of 5. Rounding can push a steady
                // angle slightly below zero, and the max keeps that away from the square root.
                r.wobble = std::sqrt(std::max(sumSq / run - r.meanAngle * r.meanAngle, 0.0f));
                r.minKmh = runMin;
            }
        } else {
            run = sum = sumSq = 0.0f;
            runMin = 1e9f;
        }
        if (trace) {
            // The values have to stay in the order of the header printed above: eleven for the
            // car, then two slips per wheel, then one load per wheel.
            std::string line =
                fmt::format("{:.3f},{},{:.2f},{:.3f},{:.1f},{:.2f},{:.1f},{:.2f},{},{},{:.0f}", t,
                            DriftHoldDriver::PhaseName(phase), car->VelocityAngle, body->angularVelocity().y,
                            kmh, car->CurrentSteerAngle / car->MaxSteerAngle(),
                            car->Wheels[0].WheelCollider->steerAngle, car->CurrentAcceleration,
                            car->CurrentHandbrake > 0.0f ? 1 : 0, car->CurrentGear, car->EngineRPM);
            for (const Wheel& w : car->Wheels) {
                engine::WheelHit hit;
                w.WheelCollider->GetGroundHit(hit);
                line += fmt::format(",{:.3f},{:.3f}", hit.forwardSlip, hit.sidewaysSlip);
            }
            // A second pass over the wheels, since the header puts the loads after the slips of
            // all four.
            for (const Wheel& w : car->Wheels) {
                engine::WheelHit hit;
                w.WheelCollider->GetGroundHit(hit);
                line += fmt::format(",{:.0f}", hit.force);
            }
            std::puts(line.c_str());
        }
    }
    // Signed, unlike the mean and maximum angles, so the side the car ended up on can be read from
    // it.
    r.endAngle = car->VelocityAngle;
    r.endKmh = car->SpeedInHour();
    return r;
}

}  // namespace

// Reads all options first, then loads the balance settings, applies the regime changes, looks up
// the cars and runs them one after another. A bad option, name or car prints a message and ends
// with code 2 before the first run.
int main(int argc, char** argv) {
    std::vector<int> cars;
    std::vector<std::string> carNames;  // as kestova takes them: an id ("3") or a file name ("kite")
    DriftHoldSettings settings;
    std::vector<std::pair<std::string, float>> regime;
    bool trace = false, autopilot = false;
    KeysMode keys;
    float seconds = 0.0f, plane = 6000.0f;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the following argument as the option's value and moves the loop index past it, so
        // the value isn't read as an option itself.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kestova-drift-probe: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--car") {
            carNames.push_back(next());
        } else if (arg == "--trace") {
            trace = true;
        } else if (arg == "--plane") {
            // At least 200 m; text that isn't a number reads as 0 and so ends up at 200 too.
            plane = std::max(static_cast<float>(std::atof(next().c_str())), 200.0f);
        } else if (arg == "--keys") {
            keys.on = true;
        } else if (arg == "--autopilot") {
            autopilot = true;
        } else if (arg == "--kick") {
            const std::string kick = next();
            // Any word other than power and lift means the handbrake.
            settings.kick = kick == "power"  ? DriftKick::PowerOver
                            : kick == "lift" ? DriftKick::Lift
                                             : DriftKick::Handbrake;
        } else if (arg == "--dir") {
            settings.direction = std::atoi(next().c_str());
        } else if (arg == "--seconds") {
            seconds = static_cast<float>(std::atof(next().c_str()));
        } else if (arg == "--set" || arg == "--regime" || arg == "--axis") {
            const std::string kv = next();
            const auto eq = kv.find('=');
            if (eq == std::string::npos) {
                std::fprintf(stderr, "kestova-drift-probe: %s wants NAME=VALUE\n", arg.c_str());
                return 2;
            }
            const std::string name = kv.substr(0, eq);
            const float value = static_cast<float>(std::atof(kv.c_str() + eq + 1));
            if (arg == "--axis") {
                if (!SetAxis(keys.axes, name, value)) {
                    std::fprintf(stderr, "kestova-drift-probe: unknown axis setting '%s'\n", name.c_str());
                    return 2;
                }
            } else if (arg == "--set") {
                // A scratch object that only tells whether the keyboard player knows the name. A
                // name may belong to either driver or to both: target=40 reaches both, tap=0.05
                // just the keyboard player and keyboard=1 just the scripted one. It is refused if
                // neither takes it.
                KeyboardDrifterSettings probe;
                if (SetKeyField(probe, name, value)) keys.sets.emplace_back(name, value);
                if (!SetField(settings, name, value) && !SetKeyField(probe, name, value)) {
                    std::fprintf(stderr, "kestova-drift-probe: unknown setting '%s'\n", name.c_str());
                    return 2;
                }
            } else {
                // Kept for later, because the regime object can be reached only after the asset
                // folder has been set below.
                regime.emplace_back(name, value);
            }
        } else {
            std::fprintf(stderr, "kestova-drift-probe: unknown option '%s'\n", arg.c_str());
            return 2;
        }
    }
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    if (GameBalance::GameSettings* game = B::GameSettings())
        if (GameBalance::DriftRegimeSettings* r = game->DriftRegimeSettings())
            for (const auto& [name, value] : regime)
                if (!SetRegime(*r, name, value)) {
                    std::fprintf(stderr, "kestova-drift-probe: unknown regime field '%s'\n", name.c_str());
                    return 2;
                }
    for (const std::string& name : carNames) {
        const auto* car = kestova::scenes::CarCatalog::Find(name);
        if (car == nullptr) {
            std::fprintf(stderr, "kestova-drift-probe: unknown car '%s' (see kestova --list)\n",
                         name.c_str());
            return 2;
        }
        cars.push_back(car->Id());
    }
    if (cars.empty())
        for (const auto* car : kestova::scenes::CarCatalog::All()) cars.push_back(car->Id());
    // Without --seconds the run covers the hold plus 8 s before it and 4 s after it: hold=10 gives
    // 22 s, or 1320 frames.
    if (seconds <= 0.0f) seconds = 8.0f + settings.holdSeconds + 4.0f;
    for (int id : cars) {
        const Result r = RunCar(id, settings, seconds, trace, autopilot, plane, keys);
        // With --trace the summary is left out, so that standard output holds nothing but the
        // table.
        if (!trace)
            std::printf(
                "car %d: held %.2f s at %.1f deg (sd %.1f, min %.0f km/h), max %.1f deg%s, end %.1f deg %.0f "
                "km/h\n",
                id, r.held, r.meanAngle, r.wobble, r.held > 0.0f ? r.minKmh : 0.0f, r.maxAngle,
                r.spun ? " SPUN" : "", r.endAngle, r.endKmh);
    }
    return 0;
}
