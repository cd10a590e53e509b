/*
 * Samples the start-up once per frame and turns the samples into one JSON line. AfterFrame looks
 * up the start-up objects as they appear and copies their state into plain members, so that Json
 * can run when those objects no longer exist. Each time is stamped at the end of the frame in
 * which its event was noticed. The caller repeats AfterFrame until it returns true and then asks
 * for Json; QuitError serves a start that ended early.
 */
#include "app/StartUpReport.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "saves/SaveSystem.h"
#include "services/Analytics.h"
#include "ui/startup/SceneType.h"

namespace kestova {

using Orrindale::Kestova::Benchmark;
using Orrindale::Kestova::Intro;
using Orrindale::Kestova::Services::LoadRemoteConfig;

namespace {

// Milliseconds with a tenth's precision: enough to read, and a stable line.
double Tenths(double ms) {
    // 12.34 becomes 123.4, rounds to 123 and gives 12.3.
    return std::round(ms * 10.0) / 10.0;
}

const char* OutcomeName(Benchmark::Outcome outcome) {
    switch (outcome) {
        case Benchmark::Outcome::Ran:
            return "ran";
        case Benchmark::Outcome::Fallback:
            return "fallback";
        case Benchmark::Outcome::Done:
            return "done";
        case Benchmark::Outcome::NotStarted:
            break;
    }
    // NotStarted ends here, so a benchmark that was never found also reads "none".
    return "none";
}

}  // namespace

StartUpReport::StartUpReport(std::chrono::steady_clock::time_point processStart)
    : processStart_(processStart) {}

double StartUpReport::MsSinceStart() const {
    // The steady clock keeps the figures right when the system time is changed during the start.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart_)
        .count();
}

bool StartUpReport::AfterFrame(engine::Engine& engine) {
    if (!msToFirstFrame_) msToFirstFrame_ = MsSinceStart();
    // The search goes on each frame until an Intro turns up, and ends for good once the steps are
    // done.
    if (!intro_ && !msToStepsDone_) {
        intro_ = engine::Ref<Intro>(engine.FindObjectOfType<Intro>());
        benchmark_ = engine::Ref<Benchmark>(engine.FindObjectOfType<Benchmark>());
        if (intro_) firstStart_ = intro_->FirstStart();
    }
    if (intro_) {
        // Copied anew each frame, so the last copy taken while the Intro existed is the one
        // reported.
        steps_ = intro_->Steps();
        // The benchmark may appear later than the Intro, so a failed lookup is tried again on the
        // next frame.
        if (!benchmark_) benchmark_ = engine::Ref<Benchmark>(engine.FindObjectOfType<Benchmark>());
        if (benchmark_) benchmarkOutcome_ = benchmark_->Result;
        if (!scenePart_)
            scenePart_ = engine::Ref<Orrindale::Kestova::LoadScenePart>(
                engine.FindObjectOfType<Orrindale::Kestova::LoadScenePart>());
        if (!remote_) remote_ = engine::Ref<LoadRemoteConfig>(engine.FindObjectOfType<LoadRemoteConfig>());
        if (remote_) {
            remoteState_ = std::string(Orrindale::Kestova::Services::ToString(remote_->State));
            remoteChanged_ = remote_->Changed();
            remoteParseErrors_ = remote_->ParseErrors();
        }
        // The empty optional makes this happen once, on the first frame that finds the steps done.
        // A first start counts as "new" even when the player is signed in.
        if (intro_->StepsDone() && !msToStepsDone_) {
            msToStepsDone_ = MsSinceStart();
            const auto* saves = Orrindale::Kestova::Saves::SaveSystem::GetInstance();
            profile_ =
                firstStart_ ? "new" : (saves != nullptr && saves->IsAuthenticated() ? "cloud" : "device");
        }
    }
    // Until the main menu is the active scene the caller has to come back; after true it should
    // stop, as another call would overwrite the menu's time and frame count.
    const engine::Scene* active = engine.activeScene();
    if (active == nullptr ||
        Orrindale::Kestova::SceneTypeOf(active->name()) != Orrindale::Kestova::SceneType::MainMenu)
        return false;
    // This frame was the main menu's first.
    msToMainMenu_ = MsSinceStart();
    framesToMainMenu_ = engine.clock.frameCount;
    quality_ = engine::QualitySettings::GetQualityLevel();
    const auto* analytics = engine.Services().Find<Orrindale::Kestova::Services::Analytics>();
    analyticsReady_ = analytics != nullptr && analytics->IsReady();
    return true;
}

std::string StartUpReport::QuitError() const {
    // The Intro's message wins; the scene part's is returned as it is, possibly empty.
    if (intro_ && !intro_->QuitError.empty()) return intro_->QuitError;
    if (scenePart_) return scenePart_->QuitError;
    return {};
}

std::string StartUpReport::Json(const std::string& error) const {
    // The ordered type writes keys in the order they are added, which keeps the line's layout
    // stable.
    nlohmann::ordered_json j;
    j["firstStart"] = firstStart_;
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    for (const auto& s : steps_)
        steps.push_back({{"step", s.step}, {"ms", Tenths(s.ms)}, {"frames", s.frames}});
    j["steps"] = steps;
    auto ms = [](const std::optional<double>& v) {
        // A moment that was never reached becomes null, not 0, which would read as a real time.
        return v ? nlohmann::ordered_json(Tenths(*v)) : nlohmann::ordered_json();
    };
    j["msToFirstFrame"] = ms(msToFirstFrame_);
    j["msToStepsDone"] = ms(msToStepsDone_);
    j["msToMainMenu"] = ms(msToMainMenu_);
    j["framesToMainMenu"] = framesToMainMenu_;
    j["quality"] = quality_;
    j["benchmark"] = OutcomeName(benchmarkOutcome_);
    nlohmann::ordered_json changed = nlohmann::ordered_json::object();
    for (const auto& [key, value] : remoteChanged_) changed[key] = value;
    j["remoteConfig"] = {{"state", remoteState_}, {"changed", changed}, {"parseErrors", remoteParseErrors_}};
    j["analyticsReady"] = analyticsReady_;
    // Null when the start ended before its steps were done.
    j["profile"] = profile_.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(profile_);
    if (!error.empty()) j["error"] = error;
    return j.dump();
}

}  // namespace kestova
