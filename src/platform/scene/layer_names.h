#pragma once

#include <string>
#include <string_view>

namespace platform {

// Layer names by index from content/layers.json ({"layers": ["Default", "TransparentFX", ...]}, index =
// position). -1 when the name is unknown.
int LayerIndexByName(const std::string& contentDir, std::string_view name);
std::string LayerNameByIndex(const std::string& contentDir, int index);

}  // namespace platform
