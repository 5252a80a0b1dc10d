/*
 * Works out a randomly spread barrel rotation for each shot. The holder's movement and aim
 * components are looked up once in Start; GetBloom then asks them for the stance, lets UpdateBloom
 * turn it into a half-angle and draws the offsets from the engine's random source.
 */
#include "weapons/weapon_bloom.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "weapons/holder_aim.h"
#include "weapons/holder_movement.h"

namespace game {

namespace {

// Starts at the object itself and climbs, so the nearest match wins. It returns the component, not
// the interface, because that is what the Ref members hold; GetBloom casts back.
template <class Interface>
platform::Component* FindInParents(const platform::GameObject& from) {
    for (const platform::GameObject* o = &from; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (dynamic_cast<Interface*>(c.get())) return c.get();
        }
    }
    return nullptr;
}

}  // namespace

void WeaponBloom::Start() {
    movement_ = FindInParents<HolderMovement>(gameObject());
    aim_ = FindInParents<HolderAim>(gameObject());
}

// The multipliers stack: with the defaults, moving gives 1 * 2 = 2 degrees, and moving while
// aiming 2 * 0.5 = 1.
float WeaponBloom::UpdateBloom(bool idle, bool aiming) {
    float b = defaultBoomAngle;
    if (!idle) b *= moveBloomMultiplier;
    currentBloom = b;
    if (aiming) currentBloom *= aimBloomMultiplier;
    return currentBloom;
}

platform::Vector3 WeaponBloom::GetBloom(const platform::Transform& barrelPos) {
    const auto* movement = dynamic_cast<const HolderMovement*>(movement_.get());
    const auto* aim = dynamic_cast<const HolderAim*>(aim_.get());
    // Must run before the draws below, which take their range from currentBloom.
    UpdateBloom(!movement || movement->IsIdle(), aim && aim->IsAiming());
    platform::Random& random = engine().random();
    // Drawn one axis after another so a seeded run repeats the same spread.
    const float x = random.Range(-currentBloom, currentBloom);
    const float y = random.Range(-currentBloom, currentBloom);
    const float z = random.Range(-currentBloom, currentBloom);
    return barrelPos.localEulerAngles() + platform::Vector3(x, y, z);
}

void WeaponBloom::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("defaultBoomAngle", defaultBoomAngle);
    f("moveBloomMultiplier", moveBloomMultiplier);
    f("aimBloomMultiplier", aimBloomMultiplier);
    f("currentBloom", currentBloom);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::WeaponBloom)
