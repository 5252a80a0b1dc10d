#pragma once

#include "platform/physics/collider.h"

namespace platform {

// A sphere; under a non-uniform scale it takes the largest axis.
class SphereCollider : public Collider {
  public:
    const Vector3& center() const { return center_; }  // metres, in the object's frame
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }  // metres
    void SetRadius(float radius);

    void Describe(Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center_; }
    void AppendShapeKey(std::vector<float>& key) const override;

  private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

}  // namespace platform
