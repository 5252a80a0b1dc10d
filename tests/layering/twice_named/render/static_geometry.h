#pragma once

#include <vector>

namespace platform {

// Merges still meshes for drawing.
class StaticGeometry {
  public:
    std::vector<int> chunks;
};

}  // namespace platform
