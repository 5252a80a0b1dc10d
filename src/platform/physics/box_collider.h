/*
 * A box-shaped collider held as a centre and full edge lengths in the object's frame, from which
 * its overrides supply the Bullet shape, the shape key and the world triangles.
 */
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class BoxCollider : public Collider {
  public:
    const Vector3& center() const { return center_; }  // metres, in the object's frame
    void SetCenter(const Vector3& center);
    const Vector3& size() const { return size_; }  // metres, full edge lengths before the object's scale
    void SetSize(const Vector3& size);

    void Describe(Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    // Returned as stored, without the object's scale.
    Vector3 ShapeCenter() const override { return center_; }
    void AppendShapeKey(std::vector<float>& key) const override;

  private:
    Vector3 center_{0, 0, 0};
    // With the default centre this spans -0.5 to 0.5 on each axis.
    Vector3 size_{1, 1, 1};
};

}  // namespace platform
