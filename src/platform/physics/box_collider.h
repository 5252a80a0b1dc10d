#pragma once

#include "platform/physics/collider.h"

namespace platform {

class BoxCollider : public Collider {
  public:
    Vector3 center{0, 0, 0};  // metres, in the object's frame
    Vector3 size{1, 1, 1};    // metres, full edge lengths before the object's scale

    void Describe(Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center; }
    void AppendShapeKey(std::vector<float>& key) const override;
};

}  // namespace platform
