#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace platform {
class Component;
}

namespace game {

// The animation controllers a behaviour drives are those of the animators on its object and below it,
// active or not (a player carries one model per character). A controller that lacks a parameter the game
// sets would silently ignore it, so the behaviours list what they set and a missing one is a content error
// when the scene or template loads, naming the controller and the parameter.
void RequireAnimatorParameters(const platform::Component& owner, std::initializer_list<const char*> names,
                               std::vector<std::string>& errors);
// The same for the layers a behaviour weighs by index: every controller needs at least `count`.
void RequireAnimatorLayers(const platform::Component& owner, int count, std::vector<std::string>& errors);

}  // namespace game
