// The simple convex colliders: box, sphere, capsule.
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// BoxCollider applies it to half extents, so its thinnest box is 2 mm thick; spheres and capsules
// apply it to the radius.
constexpr float kMinExtent = 0.001f;  // metres; what a bad size is clamped to

// Prefix of the validation messages: object path, component type and field, so the setting can be
// found in the scene.
std::string Where(const Component& c, const char* field) {
    return c.gameObject().Path() + ": " + std::string(c.TypeName()) + "." + field;
}

// Signs are dropped because a mirrored object has a negative scale but still needs a positive
// size.
float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

// A coarse sphere around `c` of radius `r` in the object's frame, for the navigation mesh.
void AppendSphere(const Matrix4& toWorld, const Vector3& c, const Vector3& radii, float halfLength, int axis,
                  std::vector<Vector3>& vertices, std::vector<int>& indices) {
    // Gives five rows of eight vertices, 40 in all, and 192 indices. The first and last rows each
    // collapse onto a pole, so half the triangles in the end bands have no area.
    constexpr int kRings = 4, kSegments = 8;
    // The lists may already hold other colliders' geometry, so the new indices start after the
    // existing vertices.
    const int base = static_cast<int>(vertices.size());
    for (int ring = 0; ring <= kRings; ++ring) {
        const float phi = static_cast<float>(M_PI) * static_cast<float>(ring) / kRings;
        for (int seg = 0; seg < kSegments; ++seg) {
            const float theta = 2 * static_cast<float>(M_PI) * static_cast<float>(seg) / kSegments;
            Vector3 p(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            p *= radii;
            // Stretches the sphere into a capsule along Y: rows above the middle go up by
            // halfLength, rows below go down, and the middle row stays at the centre. A halfLength
            // of 0 leaves a sphere.
            p.y += (ring < kRings / 2 ? 1.0f : ring > kRings / 2 ? -1.0f : 0.0f) * halfLength;
            // The shape is built along Y and turned by swapping coordinates, so this has to follow
            // the stretch for halfLength to end up on the chosen axis.
            if (axis == 0) p = Vector3(p.y, p.x, p.z);
            if (axis == 2) p = Vector3(p.x, p.z, p.y);
            vertices.push_back(Vector3(toWorld * Vector4(c + p, 1)));
        }
    }
    for (int ring = 0; ring < kRings; ++ring) {
        for (int seg = 0; seg < kSegments; ++seg) {
            const int a = base + ring * kSegments + seg;
            // The modulo joins the last segment to the first and closes the ring.
            const int b = base + ring * kSegments + (seg + 1) % kSegments;
            indices.insert(indices.end(), {a, b, a + kSegments, b, b + kSegments, a + kSegments});
        }
    }
}

}  // namespace

// --- BoxCollider
// ---------------------------------------------------------------------------------------------

void BoxCollider::SetCenter(const Vector3& value) {
    // An equal value returns before SettingsChanged, so code that writes the same setting every
    // frame causes no rework. The other setters here do the same.
    if (value == center_) return;
    center_ = value;
    SettingsChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
    if (value == size_) return;
    size_ = value;
    SettingsChanged();
}

void BoxCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f("center", center_);
    f("size", size_);
}

bool BoxCollider::Validate(std::vector<std::string>& errors) const {
    bool ok = Collider::Validate(errors);
    // Negating the whole test makes a NaN on any axis fail as well.
    if (!(size_.x > 0 && size_.y > 0 && size_.z > 0)) {
        errors.push_back(Where(*this, "size") + " must be above 0 on every axis (is " +
                         std::to_string(size_.x) + ", " + std::to_string(size_.y) + ", " +
                         std::to_string(size_.z) + ")");
        ok = false;
    }
    return ok;
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    // Bullet takes half extents. Size (2, 1, 1) under scale (-1, 3, 1) gives (1, 1.5, 0.5). The
    // centre is not part of the shape.
    Vector3 half = glm::abs(size_ * scale) * 0.5f;
    half = glm::max(half, Vector3(kMinExtent));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // The default margin is larger than a thin board; keep it inside the box.
    box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
    return box;
}

void BoxCollider::AppendShapeKey(std::vector<float>& key) const {
    // Holds the raw settings without the scale. The centre is included although BuildShape does
    // not use it.
    key.insert(key.end(), {center_.x, center_.y, center_.z, size_.x, size_.y, size_.z});
}

void BoxCollider::AppendWorldTriangles(std::vector<Vector3>& out, std::vector<int>& indices) const {
    const Matrix4& m = transform().localToWorld();
    const int base = static_cast<int>(out.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the positive side on X, Y and Z, so corner 5 is (+, -, +).
        // The face table relies on this numbering: 1, 3, 7, 5 all have bit 0 set and form the +X
        // face.
        const Vector3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        out.push_back(Vector3(m * Vector4(center_ + corner * size_, 1)));
    }
    // Two triangles per face, wound outwards.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : faces) {
        indices.insert(indices.end(),
                       {base + q[0], base + q[1], base + q[2], base + q[0], base + q[2], base + q[3]});
    }
}

// --- SphereCollider
// ------------------------------------------------------------------------------------------

void SphereCollider::SetCenter(const Vector3& value) {
    if (value == center_) return;
    center_ = value;
    SettingsChanged();
}

void SphereCollider::SetRadius(float value) {
    if (value == radius_) return;
    radius_ = value;
    SettingsChanged();
}

void SphereCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f("center", center_);
    f("radius", radius_);
}

bool SphereCollider::Validate(std::vector<std::string>& errors) const {
    bool ok = Collider::Validate(errors);
    if (!(radius_ > 0)) {
        errors.push_back(Where(*this, "radius") + " must be above 0 (is " + std::to_string(radius_) + ")");
        ok = false;
    }
    return ok;
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    // A Bullet sphere has a single radius, so the largest axis decides: radius 0.5 under scale (1,
    // 3, 2) becomes 1.5.
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return std::make_unique<btSphereShape>(std::max(kMinExtent, std::abs(radius_) * s));
}

void SphereCollider::AppendShapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {center_.x, center_.y, center_.z, radius_});
}

void SphereCollider::AppendWorldTriangles(std::vector<Vector3>& out, std::vector<int>& indices) const {
    // The radius goes in unscaled because the matrix already carries the object's scale.
    AppendSphere(transform().localToWorld(), center_, Vector3(radius_), 0, 1, out, indices);
}

// --- CapsuleCollider
// -----------------------------------------------------------------------------------------

void CapsuleCollider::SetCenter(const Vector3& value) {
    if (value == center_) return;
    center_ = value;
    SettingsChanged();
}

void CapsuleCollider::SetRadius(float value) {
    if (value == radius_) return;
    radius_ = value;
    SettingsChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (value == height_) return;
    height_ = value;
    SettingsChanged();
}

void CapsuleCollider::SetDirection(int value) {
    if (value == direction_) return;
    direction_ = value;
    SettingsChanged();
}

void CapsuleCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f("center", center_);
    f("radius", radius_);
    f("height", height_);
    f("direction", direction_);
}

bool CapsuleCollider::Validate(std::vector<std::string>& errors) const {
    bool ok = Collider::Validate(errors);
    if (!(radius_ > 0)) {
        errors.push_back(Where(*this, "radius") + " must be above 0 (is " + std::to_string(radius_) + ")");
        ok = false;
    }
    // Zero is allowed: BuildShape then gets no cylinder and the capsule is a plain sphere.
    if (!(height_ >= 0)) {
        errors.push_back(Where(*this, "height") + " must be 0 or more (is " + std::to_string(height_) + ")");
        ok = false;
    }
    if (direction_ < 0 || direction_ > 2) {
        errors.push_back(Where(*this, "direction") + " must be 0 (X), 1 (Y) or 2 (Z) (is " +
                         std::to_string(direction_) + ")");
        ok = false;
    }
    return ok;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    // Keeps an invalid direction from indexing outside the scale vector.
    const int axis = std::clamp(direction_, 0, 2);
    const float along = std::abs(scale[axis]);
    // The modulo picks the two axes other than the capsule's own: for Y they are Z and X. The
    // larger one scales the radius.
    const float across = MaxAbs(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(kMinExtent, std::abs(radius_) * across);
    // height_ counts both round ends, while Bullet wants only the straight part between them.
    // Radius 0.5 and height 2 along Y under scale (1, 2, 1) give 4 - 1 = 3. A height below the
    // diameter is clamped to 0, leaving a sphere.
    const float cylinder = std::max(0.0f, std::abs(height_) * along - 2 * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

void CapsuleCollider::AppendShapeKey(std::vector<float>& key) const {
    key.insert(key.end(),
               {center_.x, center_.y, center_.z, radius_, height_, static_cast<float>(direction_)});
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vector3>& out, std::vector<int>& indices) const {
    // Worked out in the object's own units, since the matrix applies the scale afterwards: height
    // 2 and radius 0.5 put each end 0.5 from the centre.
    const float halfCylinder = std::max(0.0f, height_ * 0.5f - radius_);
    AppendSphere(transform().localToWorld(), center_, Vector3(radius_), halfCylinder,
                 std::clamp(direction_, 0, 2), out, indices);
}

}  // namespace platform

GRIDLOCK_REGISTER_COMPONENT_NAMED(platform::BoxCollider, "BoxCollider")
GRIDLOCK_REGISTER_COMPONENT_NAMED(platform::SphereCollider, "SphereCollider")
GRIDLOCK_REGISTER_COMPONENT_NAMED(platform::CapsuleCollider, "CapsuleCollider")
