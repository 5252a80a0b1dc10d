#pragma once

namespace game {

// Every animation controller parameter the game's code sets, spelled exactly as in content/controllers/.
namespace anim_params {

// The player's controller: movement, aim, actions and death.
inline constexpr const char* kHzInput = "hzInput";  // float, sideways stick input x 2
inline constexpr const char* kVInput = "vInput";    // float, forward stick input x 2
inline constexpr const char* kSpeed = "Speed";      // float, stick magnitude (player) or m/s (civilians)
inline constexpr const char* kFalling = "Falling";  // bool
inline constexpr const char* kMoving = "Moving";    // bool
inline constexpr const char* kJump = "Jump";        // trigger
inline constexpr const char* kAiming = "Aiming";    // bool
inline constexpr const char* kReload = "Reload";    // trigger
inline constexpr const char* kSwapWeapon = "SwapWeapon";      // trigger
inline constexpr const char* kMeleeAttack = "MeleeAttack";    // trigger
inline constexpr const char* kThrowGrenade = "ThrowGrenade";  // trigger
inline constexpr const char* kGrenadeAim = "GrenadeAim";      // trigger
inline constexpr const char* kGrenadeThrow = "GrenadeThrow";  // trigger
inline constexpr const char* kDeath = "Death";                // trigger

// The civilians', police officers' and mission enemies' controllers (bools, one per state).
inline constexpr const char* kIdle = "Idle";
inline constexpr const char* kWalk = "Walk";
inline constexpr const char* kRun = "Run";
inline constexpr const char* kShoot = "Shoot";

}  // namespace anim_params

// The layers of the player's controller, by index as the controller lists them.
namespace anim_layers {
inline constexpr int kBase = 0;
inline constexpr int kArms = 1;     // the gun-holding pose
inline constexpr int kActions = 2;  // the one-off bat and grenade actions
inline constexpr int kMelee = 3;
}  // namespace anim_layers

}  // namespace game
