#pragma once

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/navigation_geometry.h"

#include <vector>

namespace testing_support {

// Solid boxes in the object's space standing in for colliders: navigation tests bake meshes from them
// without the physics world.
class BoxGeometry : public platform::Component, public platform::NavigationGeometry {
  public:
    struct Box {
        platform::Vector3 center;
        platform::Vector3 size;
    };
    std::vector<Box> boxes;
    bool isNavigationStatic = true;

    BoxGeometry& Add(const platform::Vector3& center, const platform::Vector3& size) {
        boxes.push_back({center, size});
        return *this;
    }
    // A slab whose top face lies at `top`, covering x in [minX, maxX] and z in [minZ, maxZ].
    BoxGeometry& AddFloor(float minX, float maxX, float minZ, float maxZ, float top = 0,
                          float thickness = 0.2f) {
        return Add({(minX + maxX) / 2, top - thickness / 2, (minZ + maxZ) / 2},
                   {maxX - minX, thickness, maxZ - minZ});
    }

    bool navigationStatic() const override { return isNavigationStatic; }
    void AppendWorldTriangles(std::vector<platform::Vector3>& vertices,
                              std::vector<int>& indices) const override;
};

}  // namespace testing_support
