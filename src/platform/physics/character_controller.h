#pragma once

#include "platform/physics/collider.h"

namespace platform {

// Bits of CharacterController::collisionFlags(): where the last Move touched something.
struct CollisionFlags {
    static constexpr int None = 0;
    static constexpr int Sides = 1;
    static constexpr int Above = 2;
    static constexpr int Below = 4;
};

// The capsule mover of walking characters. Move(displacement) moves the object at once (no physics step
// needed) by sweeping an upright capsule against solid colliders on layers that collide with the object's:
// it slides along walls, climbs steps up to stepOffset, does not climb slopes steeper than slopeLimit, keeps
// skinWidth from surfaces and never passes through a wall however thin or fast. Gravity is the caller's job:
// Move only moves (a character walking off a ledge stays in the air until it is moved down).
//
// The capsule is `height` tall with `radius`, centred at `center` from the object's origin (so the default
// stands on the origin). For the physics world it is a kinematic solid: dynamic bodies bump into it, triggers
// report it, and other colliders on its object (and below, without a body of their own) move with it.
class CharacterController : public Collider {
  public:
    float radius() const { return radius_; }  // metres
    void SetRadius(float radius);
    float height() const { return height_; }  // metres, tip to tip
    void SetHeight(float height);
    const Vector3& center() const { return center_; }  // metres, from the object's origin
    void SetCenter(const Vector3& center);
    float stepOffset = 0.3f;    // metres; higher ledges block
    float slopeLimit = 45;      // degrees; steeper surfaces act as walls
    float skinWidth = 0.02f;    // metres kept between the capsule and what it touches
    float minMoveDistance = 0;  // metres; shorter moves are ignored

    void Describe(Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;
    void AppendWorldTriangles(std::vector<Vector3>&, std::vector<int>&) const override {}

    // Returns the CollisionFlags bits of this move.
    int Move(const Vector3& motion);
    // Moves by speed * deltaTime horizontally plus the fall speed it keeps under gravity; returns isGrounded.
    bool SimpleMove(const Vector3& speed);

    bool isGrounded() const { return grounded_; }
    int collisionFlags() const { return flags_; }
    // Metres per second of the last Move (its displacement over the frame time).
    Vector3 velocity() const { return velocity_; }

    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center_; }
    void AppendShapeKey(std::vector<float>& key) const override;
    bool isMover() const override { return true; }

  private:
    struct Pass {
        Vector3 position;  // capsule centre
        int flags = 0;
        bool steepLanding = false;
    };
    Pass Attempt(const Vector3& startCenter, const Vector3& motion, float stepUp);
    // Moves `p` along `motion` as far as the world allows; returns the collision normal of the first hit (or
    // zero) and sets `fraction` to how much of the way was made.
    Vector3 Sweep(Vector3& p, const Vector3& motion, float& fraction, Collider** hit = nullptr);
    Vector3 Slide(Vector3& p, Vector3 motion, bool wallsOnly, int& flags);
    bool WalkableGroundUnder(const Vector3& p) const;

    float radius_ = 0.5f;
    float height_ = 2;
    Vector3 center_{0, 1, 0};
    bool grounded_ = false;
    int flags_ = 0;
    Vector3 velocity_{0, 0, 0};
    float fallSpeed_ = 0;
};

}  // namespace platform
