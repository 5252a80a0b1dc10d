/*
 * Stores the local pose as the truth and derives the world matrix and rotation from it on demand.
 * Setters write local values and mark the subtree stale; world getters go through RefreshWorld,
 * which brings the parents up to date first. World setters convert into the parent's space and
 * then use the local setters. A stale node has only stale descendants, which is what lets marking
 * stop early.
 */
#include "platform/scene/transform.h"

#include "platform/scene/game_object.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkWorldStale();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    MarkWorldStale();
}

void Transform::SetLocalScale(const Vector3& s) {
    const bool changed = s != localScale_;
    localScale_ = s;
    MarkWorldStale();
    // Setting an equal scale again marks the pose stale but sends no structure notice.
    if (changed) owner_.NotifyStructureBelow();
}

void Transform::CopyLocalPose(const Transform& other) {
    SetLocalPosition(other.localPosition_);
    SetLocalScale(other.localScale_);
    // Written directly because SetLocalRotation would normalise. The mark after it is needed in
    // case the world pose was refreshed since the position was set.
    localRotation_ = other.localRotation_;
    MarkWorldStale();
}

void Transform::MarkWorldStale() {
    if (worldStale_) return;  // children were marked when this one was
    worldStale_ = true;
    for (const auto& child : owner_.children()) child->transform().MarkWorldStale();
    // Runs after the children are marked, and not again for further moves until a refresh has
    // cleared the flag.
    owner_.OnTransformChanged();
}

void Transform::RefreshWorld() const {
    if (!worldStale_) return;
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    if (const Transform* p = parent()) {
        world_ = p->localToWorld() * local;
        // Combined from rotations alone, so scale in the matrices never enters it.
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldStale_ = false;
}

const Matrix4& Transform::localToWorld() const {
    RefreshWorld();
    return world_;
}

Vector3 Transform::position() const {
    RefreshWorld();
    return Vector3(world_[3]);
}

Quaternion Transform::rotation() const {
    RefreshWorld();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    RefreshWorld();
    // Lengths of the matrix columns, so a mirrored axis with scale -1 reads as 1.
    return {glm::length(Vector3(world_[0])), glm::length(Vector3(world_[1])),
            glm::length(Vector3(world_[2]))};
}

void Transform::SetPosition(const Vector3& world) {
    if (const Transform* p = parent()) {
        SetLocalPosition(p->InverseTransformPoint(world));
    } else {
        SetLocalPosition(world);
    }
}

void Transform::SetRotation(const Quaternion& world) {
    if (const Transform* p = parent()) {
        // Under a parent turned 90 degrees about an axis, a world turn of 120 about the same axis
        // is stored as 30.
        SetLocalRotation(glm::inverse(p->rotation()) * world);
    } else {
        SetLocalRotation(world);
    }
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorld() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Needs a non-zero scale on every axis up the chain, or the matrix has no inverse.
    return Vector3(glm::inverse(localToWorld()) * Vector4(world, 1.0f));
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
    const Vector3 d = worldTarget - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(d) > 1e-6f) SetRotation(LookRotation(d, up));
}

// For "a/b" the first pass finds child "a" and leaves "b" for the next. An empty path returns this
// transform. Among children of the same name the first wins, with no second try if the rest of the
// path fails below it.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* current = &owner_;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->children()) {
            if (child->name() == name) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return &const_cast<GameObject*>(current)->transform();
}

Transform* Transform::GetChild(size_t index) const {
    const auto& kids = owner_.children();
    return index < kids.size() ? &kids[index]->transform() : nullptr;
}

size_t Transform::childCount() const {
    return owner_.children().size();
}

}  // namespace platform
