#pragma once

#include "platform/physics/collider.h"

namespace platform {

// A capsule along one of the object's axes; `height` is the full length including both caps.
class CapsuleCollider : public Collider {
  public:
    Vector3 center{0, 0, 0};  // metres, in the object's frame
    float radius = 0.5f;      // metres
    float height = 2;         // metres, tip to tip; below 2 * radius it is a sphere
    int direction = 1;        // 0: X, 1: Y, 2: Z

    void Describe(Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center; }
    void AppendShapeKey(std::vector<float>& key) const override;
};

}  // namespace platform
