#pragma once

#include "platform/anim/animator_controller.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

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
