/*
 * Keeps one object's live copy of a controller: the parameter values and each layer's state, while
 * the definitions stay in the controller. Calls go through Bound(), which rebuilds the copy
 * whenever the controller reference has changed, so no separate setup call is needed. Setters and
 * getters look names up through Parameter(), where a failed lookup is warned about once and then
 * ignored or answered with a default. While enabled, the component is registered with
 * AnimationService, which advances it.
 */
#include "platform/anim/animator.h"

#include "platform/anim/animation_service.h"
#include "platform/log/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Animator::Describe(Fields& f) {
    Component::Describe(f);
    f("controller", controller);
    f("speed", speed);
    f("keepStateOnDisable", keepStateOnDisable);
    f.op("SetTrigger", &Animator::SetTrigger);
    f.op("ResetTrigger", &Animator::ResetTrigger);
    f.op("Play", &Animator::PlayInAnyLayer);
}

void Animator::OnEnable() {
    // Forgetting the binding makes the next Bound() call start over from the defaults, even with
    // the same controller. With keepStateOnDisable the values and layer states carry on where they
    // stopped.
    if (wasDisabled_ && !keepStateOnDisable) bound_ = nullptr;
    wasDisabled_ = false;
    engine().Service<AnimationService>().Add(*this);
}

void Animator::OnDisable() {
    wasDisabled_ = true;
    engine().Service<AnimationService>().Remove(*this);
}

// Compares pointers on each call, so assigning another controller discards all values and states
// at the next use. Clearing the controller empties them too, and the result is then false.
bool Animator::Bound() {
    if (controller.get() != bound_) Reset();
    return bound_ != nullptr;
}

// Afterwards values_ runs parallel to the controller's parameters and layers_ to its layers; the
// rest of the code uses one index for both sides. Without a controller both stay empty.
void Animator::Reset() {
    bound_ = controller.get();
    values_.clear();
    layers_.clear();
    if (!bound_) return;
    // Room for the clip-event snapshot now, so the first event in play does not allocate mid-game.
    eventTargets_.reserve(gameObject().components().size() + 4);
    for (const AnimatorParameter& p : bound_->parameters) {
        // Every type shares one float array: a bool is 1 or 0, a trigger starts unset, and an int
        // takes its default from defaultFloat.
        values_.push_back(p.type == AnimatorParameterType::Bool      ? (p.defaultBool ? 1.0f : 0.0f)
                          : p.type == AnimatorParameterType::Trigger ? 0.0f
                                                                     : p.defaultFloat);
    }
    for (const AnimatorLayer& l : bound_->layers) {
        Layer runtime;
        runtime.state = l.defaultState;
        runtime.weight = l.defaultWeight;
        layers_.push_back(runtime);
    }
}

void Animator::WarnOnce(const std::string& message) {
    // The insert succeeds only for a text not seen before, so a bad name used every frame logs
    // once for this animator. A reset does not clear the set.
    if (warned_.insert(message).second) Log::Warning("{}", message);
}

// Gives the index into values_, or -1 after a warning when there is no controller, no such name or
// the wrong type. Callers must check for -1 before indexing.
int Animator::Parameter(std::string_view name, AnimatorParameterType wanted, const char* what) {
    if (!Bound()) {
        WarnOnce(fmt::format("{}: Animator has no controller ({} \"{}\")", gameObject().Path(), what, name));
        return -1;
    }
    const int index = bound_->FindParameter(name);
    if (index < 0) {
        WarnOnce(fmt::format("{}: controller {} has no parameter \"{}\"", gameObject().Path(),
                             controller.name(), name));
        return -1;
    }
    const AnimatorParameterType type = bound_->parameters[index].type;
    // SetBool and GetBool may address a trigger, but not the reverse: SetTrigger on a bool is
    // refused, as is SetFloat on an int.
    const bool boolLike = wanted == AnimatorParameterType::Bool && type == AnimatorParameterType::Trigger;
    if (type != wanted && !boolLike) {
        WarnOnce(fmt::format("{}: parameter \"{}\" of controller {} is a {}, not a {}", gameObject().Path(),
                             name, controller.name(), ParameterTypeName(type), ParameterTypeName(wanted)));
        return -1;
    }
    return index;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) values_[i] = value;
}

// Stored as a float, so whole numbers are exact up to 16,777,216 in size.
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        values_[i] = static_cast<float>(value);
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        values_[i] = value ? 1.0f : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) values_[i] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) values_[i] = 0;
}

float Animator::GetFloat(std::string_view name) {
    const int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[i] : 0.0f;
}

int Animator::GetInteger(std::string_view name) {
    const int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    // Rounds to the nearest whole number instead of cutting off the fraction.
    return i >= 0 ? static_cast<int>(std::lround(values_[i])) : 0;
}

bool Animator::GetBool(std::string_view name) {
    const int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[i] != 0;
}

// Asks without warning, which suits code that serves controllers with differing parameters.
bool Animator::HasParameter(std::string_view name) {
    return Bound() && bound_->FindParameter(name) >= 0;
}

int Animator::layerCount() {
    return Bound() ? static_cast<int>(layers_.size()) : 0;
}

int Animator::GetLayerIndex(std::string_view layerName) {
    return Bound() ? bound_->FindLayer(layerName) : -1;
}

// A bad index quietly reads as 0 here, while SetLayerWeight warns about it.
float Animator::GetLayerWeight(int layer) {
    if (!Bound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
    return layers_[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!Bound()) return;
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        WarnOnce(
            fmt::format("{}: controller {} has no layer {}", gameObject().Path(), controller.name(), layer));
        return;
    }
    // Weights outside 0 to 1 are pulled in: 1.5 is stored as 1.
    layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

AnimatorStateInfo Animator::GetCurrentState(int layer) {
    if (!Bound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const Layer& l = layers_[layer];
    const AnimatorState& s = bound_->layers[layer].states[l.state];
    // The second value is the position as a fraction of the clip: 0.6 into a clip of length 1.2
    // gives 0.5.
    return {s.name, l.elapsed / s.clip.length, s.clip.length, s.clip.loop};
}

// A negative fadingFrom means no fade is running. The range checks come first, so callers that get
// true may index the layer directly.
bool Animator::IsInTransition(int layer) {
    return Bound() && layer >= 0 && layer < static_cast<int>(layers_.size()) &&
           layers_[layer].fadingFrom >= 0;
}

AnimatorStateInfo Animator::GetPreviousState(int layer) {
    if (!IsInTransition(layer)) return {};
    const Layer& l = layers_[layer];
    const AnimatorState& s = bound_->layers[layer].states[l.fadingFrom];
    return {s.name, l.fadingElapsed / s.clip.length, s.clip.length, s.clip.loop};
}

// Reads 1, meaning finished, when nothing is fading. A fade of zero length also gives 1, which
// avoids the division; 0.1 into a fade of 0.4 gives 0.25.
float Animator::TransitionProgress(int layer) {
    if (!IsInTransition(layer)) return 1;
    const Layer& l = layers_[layer];
    return l.fadeDuration > 0 ? std::clamp(l.fadeTime / l.fadeDuration, 0.0f, 1.0f) : 1.0f;
}

// A negative layer searches all layers in order, and the first one holding the state takes it;
// later layers with the same state name are left alone. Without a controller it returns silently,
// unlike the parameter setters.
void Animator::Play(std::string_view stateName, int layer) {
    if (!Bound()) return;
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (layer >= 0 && static_cast<size_t>(layer) != i) continue;
        const int state = bound_->layers[i].FindState(stateName);
        if (state < 0) continue;
        Enter(layers_[i], state, 0);
        return;
    }
    // A layer index past the end matches nothing in the loop and ends up here as well.
    WarnOnce(fmt::format("{}: controller {} has no state \"{}\"{}", gameObject().Path(), controller.name(),
                         stateName, layer >= 0 ? fmt::format(" in layer {}", layer) : std::string()));
}

GRIDLOCK_REGISTER_COMPONENT(Animator)

}  // namespace platform
