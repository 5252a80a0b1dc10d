#pragma once

#include "platform/physics/collider.h"

namespace platform {

// A capsule along one of the object's axes; `height` is the full length including both caps.
class CapsuleCollider : public Collider {
  public:
    const Vector3& center() const { return center_; }  // metres, in the object's frame
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }  // metres
    void SetRadius(float radius);
    float height() const { return height_; }  // metres, tip to tip; below 2 * radius it is a sphere
    void SetHeight(float height);
    int direction() const { return direction_; }  // 0: X, 1: Y, 2: Z
    void SetDirection(int direction);

    void Describe(Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center_; }
    void AppendShapeKey(std::vector<float>& key) const override;

  private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace platform
