/*
 * Describes the fields of the three rig components by name and registers the types. Each Describe
 * calls the base version before adding its own fields; no posing is done here, as the components
 * only hold values.
 */
#include "platform/anim/aim_constraint.h"
#include "platform/anim/rig.h"
#include "platform/anim/two_bone_ik_constraint.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"

namespace platform {

void Rig::Describe(Fields& f) {
    Component::Describe(f);
    f("weight", weight);
}

void AimConstraint::Describe(Fields& f) {
    Component::Describe(f);
    f("weight", weight);
    f("target", target);
}

void TwoBoneIKConstraint::Describe(Fields& f) {
    Component::Describe(f);
    f("weight", weight);
    f("target", target);
    f("hint", hint);
}

GRIDLOCK_REGISTER_COMPONENT(Rig)
GRIDLOCK_REGISTER_COMPONENT(AimConstraint)
GRIDLOCK_REGISTER_COMPONENT(TwoBoneIKConstraint)

}  // namespace platform
