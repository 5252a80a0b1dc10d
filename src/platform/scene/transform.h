#pragma once

#include "platform/math/rotation.h"
#include "platform/math/types.h"

#include <string_view>

namespace platform {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent. World values are derived and cached;
// a change marks the subtree below as stale.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    // Takes another transform's local position, rotation and scale exactly as they are (no normalising
    // again), so a copied object stands bit for bit where its original does.
    void CopyLocalPose(const Transform& other);
    Vector3 localEulerAngles() const { return EulerFromQuaternion(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(QuaternionFromEuler(degrees)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return EulerFromQuaternion(rotation()); }
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& world);
    void SetRotation(const Quaternion& world);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(QuaternionFromEuler(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * kForward; }
    Vector3 right() const { return rotation() * kRight; }
    Vector3 up() const { return rotation() * kUp; }
    void SetForward(const Vector3& direction) { SetRotation(LookRotation(direction)); }

    const Matrix4& localToWorld() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }

    void Translate(const Vector3& worldOffset) { SetPosition(position() + worldOffset); }
    // Turns by Euler degrees about the object's own axes.
    void Rotate(const Vector3& degrees) { SetLocalRotation(localRotation_ * QuaternionFromEuler(degrees)); }
    void LookAt(const Vector3& worldTarget, const Vector3& up = kUp);

    // Child lookups: a path of names separated by '/', as in content references.
    Transform* Find(std::string_view path) const;
    Transform* GetChild(size_t index) const;
    size_t childCount() const;

    // Moves every cached world value of this subtree out of date.
    void MarkWorldStale();
    // Same, even where this node already reads stale (after a reparent the old invariant no longer holds).
    void ForceWorldStale() {
        worldStale_ = false;
        MarkWorldStale();
    }

  private:
    void RefreshWorld() const;

    GameObject& owner_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4 world_{1.0f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable bool worldStale_ = true;
};

}  // namespace platform
