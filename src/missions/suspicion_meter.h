#pragma once

#include "platform/render/gradient.h"

namespace game {

// The follow-target meter's reading and colours, shared by the follow-target mission and the stand-alone
// SuspicionBar so that both show the same thing for the same distance.
namespace suspicion_meter {

// 0 at or beyond `maxDistance` (the target is slipping away), 1 at or inside `minDistance` (the target will
// notice), linear between. Limits that coincide leave nothing to measure: the reading is 0.
float Level(float distance, float minDistance, float maxDistance);

// Red at both ends, yellow at a quarter and three quarters, green in the middle: the handle is green where
// the player is safest, halfway between too close and too far.
platform::Gradient MakeGradient();

// What a reading means to the player, for a meter that shows it by shape as well as colour: at either end
// (0 or 1) the clock of a lost level is running, within a quarter of an end it is close, otherwise safe.
enum class Band { Safe, Warning, Danger };
Band BandOf(float level);

}  // namespace suspicion_meter

}  // namespace game
