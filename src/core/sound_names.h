#pragma once

namespace game {

// The sound names the game asks the SoundManager for.
namespace sound_names {
inline constexpr const char* kBatSwing = "Bat Swing";
inline constexpr const char* kBatHit = "Bat Hit";
inline constexpr const char* kGrenadePin = "Grenade Pin";
inline constexpr const char* kExplosion = "Explosion";
inline constexpr const char* kCarHit = "Car Hit";
inline constexpr const char* kClick = "Click";
}  // namespace sound_names

}  // namespace game
