/*
 * Builds a controller from its JSON and checks it while reading, so mistakes in the data surface
 * at load, not in play. The readers for text, numbers and flags throw std::invalid_argument on a
 * wrong type and prefix the message with the entry, such as "state 2". FromJson reads in order of
 * dependence: parameters, then states, then the default state and the transitions. Each name is
 * looked up in the lists filled so far, and a transition's two state names become indices into the
 * state list.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <stdexcept>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

// Only an absent key counts as left out: a key holding null is present and fails the text check.
// contains() is false on a value that is not an object, so a bare number in the parameter list is
// reported as having no name.
std::string Text(const nlohmann::json& json, const char* key, const std::string& where, bool required) {
    if (!json.contains(key)) {
        if (required) throw std::invalid_argument(where + ": no " + key);
        return {};
    }
    if (!json[key].is_string()) throw std::invalid_argument(where + ": " + key + " is not text");
    return json[key].get<std::string>();
}

// A boolean reads as 1 or 0, which lets a Bool parameter give its default as true or false
// although defaults are kept as floats.
float Number(const nlohmann::json& json, const char* key, float fallback, const std::string& where) {
    if (!json.contains(key)) return fallback;
    const nlohmann::json& v = json[key];
    if (v.is_boolean()) return v.get<bool>() ? 1.0f : 0.0f;
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        throw std::invalid_argument(where + ": " + key + " is not a finite number");
    return v.get<float>();
}

// Stricter than Number: a 0 or 1 is refused, not converted.
bool Flag(const nlohmann::json& json, const char* key, bool fallback, const std::string& where) {
    if (!json.contains(key)) return fallback;
    if (!json[key].is_boolean()) throw std::invalid_argument(where + ": " + key + " is not true or false");
    return json[key].get<bool>();
}

AnimatorParameterType ParameterType(const std::string& text, const std::string& where) {
    if (text == "Float") return AnimatorParameterType::Float;
    if (text == "Int") return AnimatorParameterType::Int;
    if (text == "Bool") return AnimatorParameterType::Bool;
    if (text == "Trigger") return AnimatorParameterType::Trigger;
    throw std::invalid_argument(where + ": type '" + text + "' is not Float, Int, Bool or Trigger");
}

AnimatorConditionMode ConditionMode(const std::string& text, const std::string& where) {
    if (text == "If") return AnimatorConditionMode::If;
    if (text == "IfNot") return AnimatorConditionMode::IfNot;
    if (text == "Greater") return AnimatorConditionMode::Greater;
    if (text == "Less") return AnimatorConditionMode::Less;
    if (text == "Equals") return AnimatorConditionMode::Equals;
    if (text == "NotEqual") return AnimatorConditionMode::NotEqual;
    throw std::invalid_argument(where + ": mode '" + text +
                                "' is not If, IfNot, Greater, Less, Equals or NotEqual");
}

// Returns a reference either way, so the shared empty array has to be static to outlive the call,
// and a list that was found stays valid only as long as the json it came from. A missing list
// simply loops zero times.
const nlohmann::json& List(const nlohmann::json& json, const char* key) {
    static const nlohmann::json empty = nlohmann::json::array();
    if (!json.contains(key)) return empty;
    if (!json[key].is_array()) throw std::invalid_argument(std::string(key) + " is not a list");
    return json[key];
}

}  // namespace

int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

void AnimatorController::FromJson(const nlohmann::json& json) {
    // The duplicate checks below search these same lists, so without clearing them a second load
    // of the same data would find its names already taken.
    parameters.clear();
    states.clear();
    transitions.clear();
    const nlohmann::json& params = List(json, "parameters");
    for (std::size_t i = 0; i < params.size(); ++i) {
        const std::string where = "parameter " + std::to_string(i);
        AnimatorParameter p;
        p.name = Text(params[i], "name", where, true);
        // Searched before the push, so an entry cannot match itself.
        if (ParameterIndex(p.name) >= 0)
            throw std::invalid_argument(where + ": '" + p.name + "' is named twice");
        p.type = ParameterType(Text(params[i], "type", where, true), where);
        p.defaultFloat = Number(params[i], "default", 0.0f, where);
        // Defaults share one float field whatever the type, so an Int is made whole here: 2.6
        // becomes 3, and halves go away from zero, so -2.5 becomes -3.
        if (p.type == AnimatorParameterType::Int) p.defaultFloat = std::round(p.defaultFloat);
        parameters.push_back(std::move(p));
    }
    const nlohmann::json& stateList = List(json, "states");
    // At least one state must exist for the fallback defaultState of 0 further down to be a valid
    // index.
    if (stateList.empty()) throw std::invalid_argument("no states");
    for (std::size_t i = 0; i < stateList.size(); ++i) {
        const nlohmann::json& s = stateList[i];
        const std::string where = "state " + std::to_string(i);
        AnimatorStateData state;
        state.name = Text(s, "name", where, true);
        if (StateIndex(state.name) >= 0)
            throw std::invalid_argument(where + ": '" + state.name + "' is named twice");
        state.tag = Text(s, "tag", where, false);
        state.speed = Number(s, "speed", 1.0f, where);
        state.speedParameter = Text(s, "speedParameter", where, false);
        if (!state.speedParameter.empty()) {
            // Needs the complete parameter list, hence parameters are read first. The test for -1
            // comes before the cast, which would otherwise turn it into a huge index.
            const int p = ParameterIndex(state.speedParameter);
            if (p < 0 || parameters[static_cast<std::size_t>(p)].type != AnimatorParameterType::Float)
                throw std::invalid_argument(where + ": speedParameter '" + state.speedParameter +
                                            "' is not a float parameter");
        }
        if (const std::string clip = Text(s, "clip", where, false); !clip.empty()) {
            // The clip is resolved during the load, so a path that does not load rejects the
            // controller. A state that names no clip skips this and keeps its default reference.
            AnimationClip* loaded = Resources::Load<AnimationClip>(clip);
            if (loaded == nullptr) throw std::invalid_argument(where + ": clip '" + clip + "' does not load");
            state.clip = loaded;
        }
        for (const nlohmann::json& b : List(s, "behaviours")) {
            if (!b.is_object()) throw std::invalid_argument(where + ": a behaviour is not an object");
            // The whole object is kept as the settings, "type" included. The type is checked only
            // for being text; no factory is looked up here.
            state.behaviours.push_back({Text(b, "type", where + " behaviour", true), b});
        }
        states.push_back(std::move(state));
    }
    // Without a named default the first state listed is used, so the order of the states in the
    // data matters.
    defaultState = 0;
    if (const std::string name = Text(json, "defaultState", "controller", false); !name.empty()) {
        defaultState = StateIndex(name);
        if (defaultState < 0) throw std::invalid_argument("defaultState '" + name + "' is not a state");
    }
    const nlohmann::json& transitionList = List(json, "transitions");
    for (std::size_t i = 0; i < transitionList.size(); ++i) {
        const nlohmann::json& t = transitionList[i];
        const std::string where = "transition " + std::to_string(i);
        AnimatorTransition transition;
        const std::string from = Text(t, "from", where, true);
        // "Any" maps to -1, the same value StateIndex gives for an unknown name, so the next test
        // has to compare the text again: "Any" passes with -1, while a misspelt "Hiden" also gives
        // -1 and is refused. The target has no such wildcard and must name a state.
        transition.from = from == "Any" ? -1 : StateIndex(from);
        if (from != "Any" && transition.from < 0)
            throw std::invalid_argument(where + ": '" + from + "' is not a state");
        const std::string to = Text(t, "to", where, true);
        transition.to = StateIndex(to);
        if (transition.to < 0) throw std::invalid_argument(where + ": '" + to + "' is not a state");
        for (const nlohmann::json& c : List(t, "conditions")) {
            if (!c.is_object()) throw std::invalid_argument(where + ": a condition is not an object");
            AnimatorCondition condition;
            condition.parameter = Text(c, "parameter", where, true);
            // The index is used only to prove that the parameter exists; the condition goes on
            // holding the name.
            if (ParameterIndex(condition.parameter) < 0)
                throw std::invalid_argument(where + ": parameter '" + condition.parameter +
                                            "' does not exist");
            condition.mode = ConditionMode(Text(c, "mode", where, true), where);
            condition.threshold = Number(c, "threshold", 0.0f, where);
            transition.conditions.push_back(std::move(condition));
        }
        transition.hasExitTime = Flag(t, "hasExitTime", false, where);
        transition.exitTime = Number(t, "exitTime", 1.0f, where);
        transition.duration = Number(t, "duration", 0.0f, where);
        // Zero is valid for both. An exitTime above 1 is accepted too, since normalised time
        // counts laps: 2.5 is half way through the third.
        if (transition.duration < 0.0f || transition.exitTime < 0.0f)
            throw std::invalid_argument(where + ": a negative exitTime or duration");
        transition.canTransitionToSelf = Flag(t, "canTransitionToSelf", false, where);
        // An exit time alone is enough: with hasExitTime true, no exitTime and no conditions, the
        // transition loads with exitTime 1.
        if (!transition.hasExitTime && transition.conditions.empty())
            throw std::invalid_argument(
                where + " has neither an exit time nor a condition: it would fire every frame");
        transitions.push_back(std::move(transition));
    }
}

}  // namespace engine
