#pragma once

#include "platform/anim/animator_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct AnimatorStateInfo {
    std::string name;  // empty without a controller
    double normalizedTime =
        0;             // seconds in the state / clip length; keeps growing over loops (2.5 = third loop)
    float length = 0;  // clip length in seconds
    bool loop = false;
};

// Runs an animation controller on its object: parameters the game writes, one current state per layer,
// transitions, cross-fades and clip events.
//
// Each frame (animation phase, after sequences and tweens, by the frame's game delta time times `speed`),
// every layer in index order first takes at most one transition (any-state ones first, then the current
// state's own, in listed order; while cross-fading only any-state ones), then advances. The state entered by
// a transition is current at once (GetCurrentState reports it) and starts at time 0; its events at time 0
// fire in the same frame. A clip event fires once each time the clip's time crosses it, in time order, also
// several in one long frame and again in each loop; events fire whatever the layer's weight. While
// cross-fading, the state being left keeps playing and firing its own events until the fade ends.
//
// Clip events call the named operation on every enabled component of this object that has it (the game's
// relay behaviour sits beside the animator); an operation nobody has is logged once per name.
//
// A trigger stays set until a transition that tests it is taken (which clears it) or ResetTrigger.
class Animator : public Component {
  public:
    AssetRef<AnimatorController> controller;
    float speed = 1;  // multiplies every state's speed
    // Off: re-enabling the animator (or re-activating its object) starts over from the defaults.
    bool keepStateOnDisable = false;

    void Describe(Fields& f) override;

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name);
    int GetInteger(std::string_view name);
    // Also reads whether a trigger is set.
    bool GetBool(std::string_view name);
    bool HasParameter(std::string_view name);

    int layerCount();
    int GetLayerIndex(std::string_view layerName);
    float GetLayerWeight(int layer);
    void SetLayerWeight(int layer, float weight);  // clamped to 0..1

    AnimatorStateInfo GetCurrentState(int layer = 0);
    bool IsInTransition(int layer = 0);
    // The state being faded out (empty name when not in transition) and how far the fade is (0..1).
    AnimatorStateInfo GetPreviousState(int layer = 0);
    float TransitionProgress(int layer = 0);
    // Jumps to the state at once, without a fade. layer -1: the first layer that has a state by that name.
    void Play(std::string_view stateName, int layer = -1);
    void PlayInAnyLayer(std::string_view stateName) { Play(stateName, -1); }

    // The engine's animation phase calls this; tests may too.
    void Advance(float deltaTime);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<Ref<Component>> eventTargets_;  // storage lent to each clip event dispatch
    struct Layer {
        int state = 0;
        double elapsed = 0;             // seconds in the current state, unwrapped
        double previousNormalized = 0;  // normalized time before the last advance (exit times on loops)
        int fadingFrom = -1;
        double fadingElapsed = 0;
        float fadeDuration = 0;
        float fadeTime = 0;
        float weight = 1;
        uint32_t serial = 0;  // bumped at every state change, so events stop at a change made by an event
    };

    // Binds to the current controller asset, starting from its defaults if it changed.
    bool Bound();
    void Reset();
    int Parameter(std::string_view name, AnimatorParameterType wanted, const char* what);
    void WarnOnce(const std::string& message);

    void StepLayer(size_t index, float dt);
    const AnimatorTransition* ChooseTransition(const AnimatorLayer& layer, const Layer& runtime) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    bool ExitTimeReached(const AnimatorTransition& transition, const AnimatorLayer& layer,
                         const Layer& runtime) const;
    void Enter(Layer& runtime, int state, float fade);
    // Plays `state` from `from` to `to` seconds and fires the events crossed; false when the animator or the
    // layer's state changed underneath (then the rest is skipped).
    bool FireEvents(size_t layerIndex, const AnimatorState& state, double from, double to);
    bool DispatchEvent(size_t layerIndex, uint32_t serial, const ClipEvent& event);
    bool Still(size_t layerIndex, uint32_t serial) const;

    const AnimatorController* bound_ = nullptr;
    std::vector<float> values_;  // by parameter index; bools and triggers as 0/1
    std::vector<Layer> layers_;
    std::set<std::string> warned_;
    bool wasDisabled_ = false;
};

}  // namespace platform
