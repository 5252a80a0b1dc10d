#pragma once

#include "platform/scene/field_type.h"

#include <string_view>

namespace platform {

// What a body does in an animator state. Idle..Fall and Death pose the whole body; Aim, Reload, Swing and
// Throw are upper-body actions laid over the legs' pose.
enum class HumanoidPoseKind { Idle, Walk, Run, Jump, Fall, Aim, Reload, Swing, Throw, Death };

template <>
struct EnumNames<HumanoidPoseKind> {
    static constexpr std::string_view names[] = {"Idle", "Walk",   "Run",   "Jump",  "Fall",
                                                 "Aim",  "Reload", "Swing", "Throw", "Death"};
};

// The naming rule for states without an explicit mapping: the first keyword found in the state's name,
// ignoring case, in this order: death/dead/die/dying -> Death, fall -> Fall, jump -> Jump, reload -> Reload,
// swing/melee/bat -> Swing, throw/grenade -> Throw, aim/shoot/fire -> Aim, run/sprint/flee -> Run,
// walk/move/locomotion -> Walk; anything else is Idle.
HumanoidPoseKind PoseKindFromStateName(std::string_view stateName);

inline bool IsUpperBodyAction(HumanoidPoseKind kind) {
    return kind == HumanoidPoseKind::Aim || kind == HumanoidPoseKind::Reload ||
           kind == HumanoidPoseKind::Swing || kind == HumanoidPoseKind::Throw;
}

}  // namespace platform
