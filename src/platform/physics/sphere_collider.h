#pragma once

#include "platform/physics/collider.h"

namespace platform {

// A sphere; under a non-uniform scale it takes the largest axis.
class SphereCollider : public Collider {
  public:
    Vector3 center{0, 0, 0};  // metres, in the object's frame
    float radius = 0.5f;      // metres

    void Describe(Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center; }
    void AppendShapeKey(std::vector<float>& key) const override;
};

}  // namespace platform
