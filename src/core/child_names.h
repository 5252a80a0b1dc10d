#pragma once

namespace game {

// The names of the child objects the game's code looks up, spelled exactly as in content/.
namespace child_names {
// Parts of a car.
inline constexpr const char* kEntryCheck = "EntryCheckCollider";    // the volume where "Get in" shows
inline constexpr const char* kCarCollisions = "Player Collisions";  // the shapes that hit people while driven
inline constexpr const char* kNavigator = "Navigator";              // the traffic driver's route follower
inline constexpr const char* kDetector = "Detector";                // the traffic driver's look-ahead volume
}  // namespace child_names

}  // namespace game
