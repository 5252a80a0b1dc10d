#pragma once

#include "platform/anim/animator_controller.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The format (content/controllers/Example.json uses every part of it):
//   parameters: [{name, type: "float" | "int" | "bool" | "trigger", default?}]
//   layers: [{name, weight? (0..1, default 1), defaultState? (default: the first state),
//             states: [{name, speed? (default 1), clip: {name, length (seconds), loop? (default false),
//                                                       events?: [{time (seconds), operation, argument?}]},
//                       transitions?: [transition]}],
//             anyStateTransitions?: [transition + canTransitionToSelf? (default true)]}]
//   transition: {to, conditions?: [condition], hasExitTime? (default false), exitTime? (normalized, default
//   1),
//                duration? (cross-fade seconds, default 0)}; it needs conditions or an exit time.
//   condition: {parameter, mode, threshold?}: float Greater/Less with a threshold; int Equals/NotEquals/
//              Greater/Less with a whole threshold; bool True/False; a trigger needs no mode ("Trigger").
// Unknown fields are errors, so a misspelt one is never silently ignored.
//
// Reads an animation controller from its JSON text. Every problem found is appended to `errors` as
// "<file>: <json path>: <what was expected>"; with any problem the controller is refused (nullptr).
// content/controllers/Example.json shows the format.
std::shared_ptr<const AnimatorController> ParseAnimatorController(std::string_view text,
                                                                  const std::string& file,
                                                                  std::vector<std::string>& errors);

// Reads `path` (missing or unreadable files are errors naming the file).
std::shared_ptr<const AnimatorController> LoadAnimatorControllerFile(const std::string& path,
                                                                     std::vector<std::string>& errors);

}  // namespace platform
