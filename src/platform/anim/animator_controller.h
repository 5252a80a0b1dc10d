#pragma once

#include "platform/scene/asset_ref.h"
#include "platform/scene/fields.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// "float", "int", "bool" or "trigger", as controller files spell them.
const char* ParameterTypeName(AnimatorParameterType type);


struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;  // also holds int defaults
    bool defaultBool = false;
};

enum class ConditionMode { Greater, Less, Equals, NotEquals, True, False, Trigger };

struct AnimatorCondition {
    int parameter = -1;  // index into AnimatorController::parameters
    ConditionMode mode = ConditionMode::Trigger;
    float threshold = 0;
};

struct AnimatorTransition {
    int to = -1;  // state index in the same layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;               // normalized time of the source state
    float duration = 0;               // seconds of cross-fade
    bool canTransitionToSelf = true;  // any-state transitions only
};

// A clip event: at `time` seconds into the clip the operation is called on the animator's object.
struct ClipEvent {
    float time = 0;
    std::string operation;
    OpArgument argument;
};

struct AnimationClipInfo {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<ClipEvent> events;  // sorted by time
};

struct AnimatorState {
    std::string name;
    AnimationClipInfo clip;
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;  // checked before the current state's own

    int FindState(std::string_view stateName) const;
};

// An animation controller asset (content/controllers/<Name>.json): the parameters, layers, states, clips
// and transitions that an Animator runs. Immutable once loaded; many animators share one.
struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(std::string_view parameterName) const;
    int FindLayer(std::string_view layerName) const;
};

template <>
struct AssetTraits<AnimatorController> {
    static constexpr const char* kind = "controller";
};

}  // namespace platform
