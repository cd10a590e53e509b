/*
 * Runs a controller's state machine on one object: Rebind builds the parameter values, behaviours
 * and starting state, then Step spends the frame's time on events, transitions and blends and
 * writes the resulting pose. current_ is the state that plays, and next_ holds a state only during
 * a blend. Parameters of every type live as floats in values_, at the controller's parameter
 * index. Event handlers and state behaviours may call back into the animator, so Rebind and Play
 * raise generation_, and Step gives up its remaining work when the number has changed.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

std::vector<Animator*>& Registry() {
    static std::vector<Animator*> all;
    return all;
}

// A looping clip's laps in one step are bounded, so a tiny clip and a long frame cannot stall.
constexpr int kMaxLapsPerStep = 1000;

const char* ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// The object `path` names below `root`: child names joined by "/", "" for the root itself.
GameObject* FindPath(GameObject& root, std::string_view path) {
    if (path.empty()) return &root;
    Transform* found = root.transform().Find(std::string(path));
    return found ? &found->gameObject() : nullptr;
}

// Maps a state's running time, which is not wrapped or capped, to a time within the clip. With
// length 0.5, a time of 0.7 samples 0.5 without looping and 0.2 with it; a looping time of exactly
// 1.0 samples 0.5.
float ClipTime(const AnimationClip& clip, float time) {
    if (clip.length <= 0.0f) return 0.0f;
    if (!clip.loop) return std::clamp(time, 0.0f, clip.length);
    const float t = std::fmod(std::max(time, 0.0f), clip.length);
    // The very end of a lap shows the lap's last frame, not the next one's first.
    return t == 0.0f && time > 0.0f ? clip.length : t;
}

}  // namespace

// --- controller and parameters --------------------------------------------------------------

void Animator::SetController(AnimatorController* controller) {
    controller_ = controller;
    // A disabled animator needs nothing more here, because OnEnable rebinds to whatever controller
    // is set by then.
    if (isActiveAndEnabled()) Rebind();
}

void Animator::WarnOnce(const std::string& message) const {
    // The full message text is the key, so the same problem with another name is still reported.
    // The list is kept across Rebind, which stops a per-frame mistake from flooding the log.
    if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
    warned_.push_back(message);
    Log::Warning("Animator on " + gameObject().name() + ": " + message);
}

// Gives the index of a parameter only when both name and type match, otherwise warns once and
// returns -1. The setters then do nothing and the getters return false or 0.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    const AnimatorController* c = controller_.get();
    const int index = c ? c->ParameterIndex(name) : -1;
    // The index is checked against values_ too, since setting a controller on a disabled animator
    // changes the names before Rebind has rebuilt the values.
    if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) {
        WarnOnce("parameter '" + std::string(name) + "' does not exist");
        return -1;
    }
    if (c->parameters[static_cast<std::size_t>(index)].type != type) {
        WarnOnce("parameter '" + std::string(name) + "' is not a " + ParameterTypeName(type));
        return -1;
    }
    return index;
}

// The trigger stays set until a transition that names it is taken, ResetTrigger clears it, or
// Rebind rebuilds the values.
void Animator::SetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0)
        values_[static_cast<std::size_t>(i)] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0)
        values_[static_cast<std::size_t>(i)] = 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Parameter(name, AnimatorParameterType::Bool); i >= 0)
        values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = Parameter(name, AnimatorParameterType::Int); i >= 0)
        values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}
void Animator::SetFloat(std::string_view name, float value) {
    // NaN or infinity is stored as 0, because a parameter can scale a state's speed and so reach
    // its running time.
    if (const int i = Parameter(name, AnimatorParameterType::Float); i >= 0)
        values_[static_cast<std::size_t>(i)] = std::isfinite(value) ? value : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.0f;
}
bool Animator::GetTrigger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Trigger);
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Int);
    return i >= 0 ? static_cast<int>(values_[static_cast<std::size_t>(i)]) : 0;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}

// --- state ------------------------------------------------------------------------------------

std::string_view Animator::CurrentStateName() const {
    const AnimatorController* c = controller_.get();
    if (!c || current_.state < 0 || static_cast<std::size_t>(current_.state) >= c->states.size()) return {};
    return c->states[static_cast<std::size_t>(current_.state)].name;
}

std::string_view Animator::NextStateName() const {
    const AnimatorController* c = controller_.get();
    if (!c || next_.state < 0 || static_cast<std::size_t>(next_.state) >= c->states.size()) return {};
    return c->states[static_cast<std::size_t>(next_.state)].name;
}

bool Animator::CurrentStateHasTag(std::string_view tag) const {
    const AnimatorController* c = controller_.get();
    if (!c || current_.state < 0) return false;
    return c->states[static_cast<std::size_t>(current_.state)].tag == tag;
}

// Laps are counted, not wrapped: 1.25 seconds into a looping 0.5 second clip gives 2.5. A state
// with no clip, or one of zero length, reports 1, as if finished.
float Animator::NormalizedTime() const {
    const AnimationClip* clip = Clip(current_.state);
    if (clip == nullptr || clip->length <= 0.0f) return 1.0f;
    return current_.time / clip->length;
}

// Returns null for an index out of range as well as for a state without a clip, so callers have
// one case to test.
const AnimationClip* Animator::Clip(int state) const {
    const AnimatorController* c = controller_.get();
    if (!c || state < 0 || static_cast<std::size_t>(state) >= c->states.size()) return nullptr;
    return c->states[static_cast<std::size_t>(state)].clip.get();
}

// The state's own speed times its speed parameter, if it names one that exists: speed 2 with the
// parameter at 0.5 gives 1, and with the parameter at -1 gives 0. The animator's overall speed is
// applied separately in Step.
float Animator::StateSpeed(int state) const {
    const AnimatorController* c = controller_.get();
    if (!c || state < 0) return 0.0f;
    const AnimatorStateData& s = c->states[static_cast<std::size_t>(state)];
    float v = s.speed;
    if (!s.speedParameter.empty())
        if (const int p = c->ParameterIndex(s.speedParameter); p >= 0)
            v *= values_[static_cast<std::size_t>(p)];
    // Clips play forwards only; a negative speed holds the state where it is.
    return std::max(v, 0.0f);
}

// Starts over from the controller: parameters return to their defaults, cached bindings are
// dropped and the behaviours are made anew. The old state gets no OnStateExit. With no controller
// or no states the animator is left idle, and Step returns at once.
void Animator::Rebind() {
    ++generation_;
    const AnimatorController* c = controller_.get();
    values_.clear();
    current_ = {};
    next_ = {};
    bindings_.clear();
    bound_.clear();
    if (!c || c->states.empty()) return;
    // Triggers start clear whatever default the controller gives them, so that no transition fires
    // from a stored default.
    for (const AnimatorParameter& p : c->parameters)
        values_.push_back(p.type == AnimatorParameterType::Trigger ? 0.0f : p.defaultFloat);
    bindings_.resize(c->states.size());
    bound_.assign(c->states.size(), false);
    MakeBehaviours();
    // The default state is clamped into range. The third member marks the state as fresh, which
    // lets events at time 0 fire on the first Step. current_ is set before Enter so that
    // behaviours already see the new state.
    current_ = {std::clamp(c->defaultState, 0, static_cast<int>(c->states.size()) - 1), 0.0f, true};
    Enter(current_.state);
}

// Jumps straight to a state, dropping a blend in progress and without calling OnStateExit. An
// unknown name warns and leaves the animator as it was, including its generation.
void Animator::Play(std::string_view state, float normalizedTime) {
    const AnimatorController* c = controller_.get();
    const int index = c ? c->StateIndex(state) : -1;
    if (index < 0) {
        WarnOnce("state '" + std::string(state) + "' does not exist");
        return;
    }
    ++generation_;
    next_ = {};
    const AnimationClip* clip = Clip(index);
    // A start of 0.5 in a 2 second clip means 1 second. Starting part-way is not marked fresh, so
    // an event at exactly that time is taken as already past.
    const float time = clip ? std::max(normalizedTime, 0.0f) * clip->length : 0.0f;
    current_ = {index, time, time == 0.0f};
    Enter(index);
}

void Animator::MakeBehaviours() {
    const AnimatorController* c = controller_.get();
    // One list per state, even an empty one, because Enter and Exit index it by state.
    behaviours_.assign(c->states.size(), {});
    for (std::size_t s = 0; s < c->states.size(); ++s)
        for (const AnimatorStateBehaviourData& data : c->states[s].behaviours) {
            std::unique_ptr<StateMachineBehaviour> b;
            // A type that fails to build or is unknown costs only that behaviour; the state keeps
            // its others, in the controller's order.
            try {
                b = StateMachineBehaviour::Create(data.type, data.settings);
            } catch (const std::exception& e) {
                WarnOnce("behaviour " + data.type + " of state " + c->states[s].name + ": " + e.what());
                continue;
            }
            if (!b) {
                WarnOnce("no state behaviour of type " + data.type);
                continue;
            }
            behaviours_[s].push_back(std::move(b));
        }
}

// The loop runs over a copy of the list because a behaviour may call Rebind, which refills
// behaviours_. The copy also keeps the running behaviour alive until its call returns.
void Animator::Enter(int state) {
    if (state < 0 || static_cast<std::size_t>(state) >= behaviours_.size()) return;
    for (const auto& b : std::vector(behaviours_[static_cast<std::size_t>(state)]))
        b->OnStateEnter(*this, state);
}

void Animator::Exit(int state) {
    if (state < 0 || static_cast<std::size_t>(state) >= behaviours_.size()) return;
    for (const auto& b : std::vector(behaviours_[static_cast<std::size_t>(state)]))
        b->OnStateExit(*this, state);
}

// --- transitions -----------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // The conditions are joined by "and", so a transition without conditions holds. Callers must
    // have checked that a controller is set.
    const AnimatorController& c = *controller_.get();
    for (const AnimatorCondition& condition : t.conditions) {
        const int p = c.ParameterIndex(condition.parameter);
        // A condition on a missing parameter blocks its transition instead of being ignored.
        if (p < 0) return false;
        const float v = values_[static_cast<std::size_t>(p)];
        const bool isInt = c.parameters[static_cast<std::size_t>(p)].type == AnimatorParameterType::Int;
        // Int parameters hold whole numbers, so the threshold is rounded to match: Equals with 1.6
        // tests against 2.
        const float threshold = isInt ? std::round(condition.threshold) : condition.threshold;
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If:
                holds = v != 0.0f;
                break;
            case AnimatorConditionMode::IfNot:
                holds = v == 0.0f;
                break;
            case AnimatorConditionMode::Greater:
                holds = v > threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = v < threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = v == threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = v != threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

const AnimatorTransition* Animator::ConditionTransition() const {
    // Transitions from any state (from below 0) are tried before those of the current state, and
    // within each group the first in the list wins. Exit times are not looked at for the any-state
    // group; for the current state, transitions with one are left to Step.
    const AnimatorController& c = *controller_.get();
    for (const AnimatorTransition& t : c.transitions)
        if (t.from < 0 && (t.to != current_.state || t.canTransitionToSelf) && ConditionsHold(t)) return &t;
    for (const AnimatorTransition& t : c.transitions)
        if (t.from == current_.state && !t.hasExitTime && ConditionsHold(t)) return &t;
    return nullptr;
}

void Animator::Take(const AnimatorTransition& t) {
    // Triggers named by the conditions are used up before any behaviour runs, so a trigger set
    // again from a callback survives for the next transition.
    const AnimatorController& c = *controller_.get();
    for (const AnimatorCondition& condition : t.conditions) {
        const int p = c.ParameterIndex(condition.parameter);
        if (p >= 0 && c.parameters[static_cast<std::size_t>(p)].type == AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(p)] = 0.0f;
    }
    if (t.duration <= 0.0f) {
        const int left = current_.state;
        // For an instant change current_ is switched first, so both OnStateExit of the old state
        // and OnStateEnter of the new one see the destination as current.
        current_ = {t.to, 0.0f, true};
        Exit(left);
        Enter(t.to);
        return;
    }
    next_ = {t.to, 0.0f, true};
    blendTime_ = 0.0f;
    blendDuration_ = t.duration;
    // What the destination's tracks blend from: their properties as they stand now.
    blendStart_.clear();
    const AnimationClip* clip = Clip(t.to);
    if (clip != nullptr) {
        const std::vector<Binding>& bindings = Bindings(t.to);
        for (std::size_t i = 0; i < clip->tracks.size(); ++i) {
            // One row is stored per track, even where nothing could be read, so that row i keeps
            // matching track i in ApplyPose. Values that cannot be read stay 0.
            std::vector<float> start(AnimatedProperties::kMaxComponents, 0.0f);
            const Binding& b = bindings[i];
            if (b.property && b.object) b.property->get(*b.object, start.data());
            blendStart_.push_back(std::move(start));
        }
    }
    // During a blend the destination is entered at the start, while the old state is exited by
    // Step when the blend ends.
    Enter(t.to);
}

// --- the step --------------------------------------------------------------------------------

bool Animator::FireEvents(Playing& playing, float from, float to) {
    // Fires the events in the span after from up to and including to, so consecutive steps share
    // no event: steps 0 to 0.25 and 0.25 to 0.5 fire an event at 0.25 once, in the first. A fresh
    // state also includes from itself. Returns false when the caller must stop its step.
    const AnimationClip* clip = Clip(playing.state);
    const bool inclusive = playing.fresh;
    playing.fresh = false;
    if (clip == nullptr || clip->events.empty()) return true;
    // Both are copied before any handler runs, since a handler may change the animator and the
    // Playing record passed in.
    const std::uint64_t generation = generation_;
    const int state = playing.state;
    auto fire = [&](const AnimationEvent& e) {
        if (AnimationEvents::Dispatch(gameObject(), e.function, e.argument) == 0)
            WarnOnce("no component takes the event '" + e.function + "'");
        // An event may switch the object off or restart the animator: the rest of the step is void.
        return generation == generation_ && isActiveAndEnabled() && current_.state >= 0 &&
               (current_.state == state || next_.state == state);
    };
    const float length = clip->length;
    if (!clip->loop || length <= 0.0f) {
        for (const AnimationEvent& e : clip->events) {
            // An event past the end is moved to the end: time 0.6 in a 0.5 second clip fires at
            // 0.5. Without looping the running time goes on past the end, so the event is crossed
            // once.
            const float t = std::min(e.time, length);
            if ((t > from || (inclusive && t >= from)) && t <= to)
                if (!fire(e)) return false;
        }
        return true;
    }
    // Events are repeated for the laps the span touches. With length 0.5, a span from 0.4 to 1.1
    // covers laps 0 to 2; an event at 0.25 is tried at 0.25, 0.75 and 1.25, and fires only at
    // 0.75.
    const int firstLap = static_cast<int>(std::floor(std::max(from, 0.0f) / length));
    const int lastLap = std::min(static_cast<int>(std::floor(to / length)), firstLap + kMaxLapsPerStep);
    for (int lap = firstLap; lap <= lastLap; ++lap)
        for (const AnimationEvent& e : clip->events) {
            const float t = static_cast<float>(lap) * length + std::min(e.time, length);
            if ((t > from || (inclusive && t >= from)) && t <= to)
                if (!fire(e)) return false;
        }
    return true;
}

// Advances the animator by one frame. Each pass of the loop either takes a transition and goes
// round again with the time left, or plays out that time and ends. The pose is written once, after
// the last pass, and not at all if a callback ended the step early.
void Animator::Step(float deltaTime) {
    const AnimatorController* c = controller_.get();
    if (!c || current_.state < 0 || !isActiveAndEnabled()) return;
    const std::uint64_t generation = generation_;
    // Time left in the step, before any state's speed is applied. Negative inputs count as 0, yet
    // a step of zero time still tests transitions and writes the pose.
    float remaining = std::max(deltaTime, 0.0f) * std::max(speed, 0.0f);
    // The count ends chains of instant transitions that lead back to each other. The final pass
    // tests no transitions, so it plays the state and leaves the loop.
    for (int taken = 0; taken <= kMaxTransitionsPerStep; ++taken) {
        if (next_.state >= 0) {
            // A blend: both states play; only the destination's events fire, and no other
            // transition starts until it ends.
            const float from = next_.time;
            next_.time += remaining * StateSpeed(next_.state);
            current_.time += remaining * StateSpeed(current_.state);
            if (!FireEvents(next_, from, next_.time)) return;
            blendTime_ += remaining;
            // The blend runs on the animator's time, not on either state's speed. When it ends,
            // the destination has already been given the whole step, so no time is left over and
            // its own transitions wait for the next step.
            if (blendTime_ >= blendDuration_) {
                const int left = current_.state;
                current_ = next_;
                next_ = {};
                Exit(left);
                // OnStateExit may have called Play or Rebind; the state then belongs to the new
                // run and this step must not touch it.
                if (generation != generation_) return;
            }
            break;
        }
        if (taken < kMaxTransitionsPerStep) {
            if (const AnimatorTransition* t = ConditionTransition()) {
                Take(*t);
                if (generation != generation_) return;
                continue;
            }
        }
        // Where this step would take the state, and the first exit-time transition it crosses.
        const float stateSpeed = StateSpeed(current_.state);
        const float from = current_.time;
        const float to = from + remaining * stateSpeed;
        const AnimationClip* clip = Clip(current_.state);
        // Length 0 stands for a missing clip as well as an empty one. The exit-time code below
        // tests it first, so it reads clip->loop only when there is a clip.
        const float length = clip ? clip->length : 0.0f;
        const AnimatorTransition* leaving = nullptr;
        float leaveAt = std::numeric_limits<float>::infinity();
        if (taken < kMaxTransitionsPerStep)
            for (const AnimatorTransition& t : c->transitions) {
                if (t.from != current_.state || !t.hasExitTime || !ConditionsHold(t)) continue;
                float at = 0.0f;
                if (length <= 0.0f) {
                    at = from;  // a state without a clip has always reached its exit time
                } else if (clip->loop && t.exitTime < 1.0f) {
                    // Once per lap, at the same point of every lap.
                    const float lap = std::floor(from / length);
                    at = (lap + t.exitTime) * length;
                    // With length 2 and exit time 0.75, a state at 3.6 is in lap 1, whose exit
                    // point 3.5 has passed, so it leaves at 5.5. A point exactly at from counts
                    // only for a fresh state; otherwise the previous step has already covered it.
                    if (at < from || (at == from && !current_.fresh)) at += length;
                } else {
                    // Once reached, the exit time stays reached: conditions that come true later
                    // leave at once.
                    at = std::max(t.exitTime * length, from);
                }
                // The earliest exit point within the step wins; at equal times the strict
                // comparison keeps the transition listed first.
                if (at <= to && at < leaveAt) {
                    leaveAt = at;
                    leaving = &t;
                }
            }
        if (leaving != nullptr) {
            // Events up to and including the exit point fire before the state is left; those after
            // it are skipped.
            if (!FireEvents(current_, from, leaveAt)) return;
            current_.time = leaveAt;
            // Converts clip time back to step time. With 0.5 left, speed 2 and an exit 0.4 into
            // the clip, 0.2 is used and the next state gets 0.3. A state held at speed 0 uses
            // none.
            if (stateSpeed > 0.0f) remaining = std::max(0.0f, remaining - (leaveAt - from) / stateSpeed);
            Take(*leaving);
            if (generation != generation_) return;
            continue;
        }
        if (!FireEvents(current_, from, to)) return;
        current_.time = to;
        break;
    }
    ApplyPose();
}

// Looks up a state's properties and objects on first use and keeps the result until Rebind.
// Objects added, renamed or moved in the hierarchy after that are not searched for again.
const std::vector<Animator::Binding>& Animator::Bindings(int state) {
    const std::size_t s = static_cast<std::size_t>(state);
    if (bound_[s]) return bindings_[s];
    // Marked before the lookup so that a state without a clip is not examined again on later
    // frames.
    bound_[s] = true;
    const AnimationClip* clip = Clip(state);
    if (clip == nullptr) return bindings_[s];
    for (const AnimationTrack& track : clip->tracks) {
        Binding b;
        // The entry keeps a null property when the name is unknown or the number of curves
        // differs. The count must match because ApplyPose writes one float per curve into a buffer
        // of kMaxComponents.
        b.property = AnimatedProperties::Find(track.property);
        if (b.property == nullptr)
            WarnOnce("no property '" + track.property + "' to animate");
        else if (b.property->components != static_cast<int>(track.components.size()))
            WarnOnce("property '" + track.property + "' takes " + std::to_string(b.property->components) +
                     " values, not " + std::to_string(track.components.size())),
                b.property = nullptr;
        GameObject* target = FindPath(gameObject(), track.path);
        if (target == nullptr) WarnOnce("no object '" + track.path + "' below it to animate");
        b.object = target;
        // Added even when property or object is missing, since callers use the track's index to
        // reach its binding; they skip incomplete ones.
        bindings_[s].push_back(b);
    }
    return bindings_[s];
}

// Samples the playing clips and writes the values to the bound objects. Outside a blend the
// current clip is written as it is. During one, tracks that only the current clip has are still
// written in full, and the destination's tracks are mixed in by weight.
void Animator::ApplyPose() {
    auto sample = [](const AnimationTrack& track, float time, float* out) {
        for (std::size_t i = 0; i < track.components.size(); ++i) out[i] = track.components[i].Evaluate(time);
    };
    float values[AnimatedProperties::kMaxComponents];
    const AnimationClip* clip = Clip(current_.state);
    const AnimationClip* nextClip = next_.state >= 0 ? Clip(next_.state) : nullptr;
    if (clip != nullptr) {
        const std::vector<Binding>& bindings = Bindings(current_.state);
        const float time = ClipTime(*clip, current_.time);
        for (std::size_t i = 0; i < clip->tracks.size(); ++i) {
            const Binding& b = bindings[i];
            if (!b.property || !b.object) continue;
            // Tracks the destination also drives are written once, blended, below.
            if (nextClip != nullptr &&
                std::any_of(nextClip->tracks.begin(), nextClip->tracks.end(), [&](const AnimationTrack& t) {
                    return t.path == clip->tracks[i].path && t.property == clip->tracks[i].property;
                }))
                continue;
            sample(clip->tracks[i], time, values);
            b.property->set(*b.object, values);
        }
    }
    if (nextClip != nullptr) {
        const std::vector<Binding>& bindings = Bindings(next_.state);
        const float time = ClipTime(*nextClip, next_.time);
        // The share of the destination, from 0 at the start of the blend to 1 at its end.
        const float w = blendDuration_ > 0.0f ? std::clamp(blendTime_ / blendDuration_, 0.0f, 1.0f) : 1.0f;
        for (std::size_t i = 0; i < nextClip->tracks.size(); ++i) {
            const Binding& b = bindings[i];
            if (!b.property || !b.object) continue;
            const AnimationTrack& track = nextClip->tracks[i];
            float from[AnimatedProperties::kMaxComponents] = {};
            const AnimationTrack* source = nullptr;
            if (clip != nullptr)
                for (const AnimationTrack& t : clip->tracks)
                    if (t.path == track.path && t.property == track.property) source = &t;
            // If the old clip drives the same property, the blend starts from its moving value;
            // otherwise from the value Take stored when the blend began. From 0.8 towards 1.2 at
            // weight 0.25 the result is 0.9.
            if (source != nullptr)
                sample(*source, ClipTime(*clip, current_.time), from);
            else if (i < blendStart_.size())
                std::copy_n(blendStart_[i].begin(), track.components.size(), from);
            sample(track, time, values);
            for (std::size_t k = 0; k < track.components.size(); ++k)
                values[k] = from[k] + (values[k] - from[k]) * w;
            b.property->set(*b.object, values);
        }
    }
}

// --- life -------------------------------------------------------------------------------------

void Animator::OnEnable() {
    // Each enable restarts the state machine, so parameters set while the object was disabled are
    // replaced by their defaults.
    entry_.Join(Registry(), this);
    Rebind();
}

void Animator::OnDisable() {
    // Leaving only drops the animator from the registry: the current state gets no OnStateExit,
    // and the restart happens on the next enable.
    entry_.Leave();
}

std::vector<Animator*> Animator::allAnimators() {
    // Returns a separate list, so animators may join or leave the registry while the caller walks
    // it. Those inactive or being destroyed at the time of the call are left out.
    std::vector<Animator*> out;
    for (Animator* a : Registry())
        if (a->isActiveAndEnabled() && !a->gameObject().IsBeingDestroyed()) out.push_back(a);
    return out;
}

}  // namespace engine
