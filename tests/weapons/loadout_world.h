#pragma once

#include "weapon_world.h"

#include "platform/anim/aim_constraint.h"
#include "platform/anim/animator.h"
#include "platform/anim/rig.h"
#include "platform/anim/two_bone_ik_constraint.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_backend.h"
#include "player/action_state_manager.h"
#include "player/animation_event_manager.h"
#include "player/player_health.h"
#include "weapons/grenade_spawner.h"
#include "weapons/melee_weapon.h"
#include "weapons/projectile_throw.h"
#include "weapons/weapon_ammo.h"
#include "weapons/weapon_class_manager.h"
#include "weapons/weapon_manager.h"
#include "weapons/weapon_recoil.h"

#include <string>
#include <vector>

namespace game::test {

enum class Kind { Pistol, Bat, Grenade };

struct LoadoutOptions {
    std::vector<Kind> weapons{Kind::Pistol, Kind::Bat, Kind::Grenade};
    // With the game's controller the clips' events run the reload, swap and attacks; without it only the
    // code under test and the test's own event calls move the action machine.
    bool controller = false;
};

// The weapon world with a player built like the template's upper body: the action machine, the loadout and
// the health on the root, the model with its Animator and clip-event relay, the arm rig, the recoil marker
// and the weapons as children, and a main camera behind the player looking along +z.
class LoadoutWorld : public WeaponWorld {
  public:
    platform::GameObject* player = nullptr;
    ActionStateManager* actions = nullptr;
    WeaponClassManager* loadout = nullptr;
    PlayerHealth* health = nullptr;
    platform::Animator* animator = nullptr;
    AnimationEventManager* events = nullptr;
    platform::Rig* rig = nullptr;
    platform::AimConstraint* rHandAim = nullptr;
    platform::TwoBoneIKConstraint* lHandIK = nullptr;
    platform::GameObject* recoilMarker = nullptr;
    platform::Camera* camera = nullptr;
    std::vector<WeaponBaseClass*> weapons;

    explicit LoadoutWorld(LoadoutOptions options = {});

    template <class T>
    T* Weapon(size_t index) const {
        return index < weapons.size() ? dynamic_cast<T*>(weapons[index]) : nullptr;
    }
    platform::ScriptedInputBackend& input() { return *engine.Service<platform::Input>().scripted(); }
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    void Press() { bus->OnShootButtonDown.Raise(); }
    void Release() { bus->OnShootButtonUp.Raise(); }
    // The swap as the clip would run it: the request, the put-away and the pull-out events.
    void SwapTo(int index);
    int gameplaySoundsPlayed() const;

  private:
    WeaponBaseClass& AddWeapon(Kind kind, size_t index, platform::GameObject& parent);
};

}  // namespace game::test
