/*
 * Holds a triangle mesh as vertex and index lists and turns it into a Bullet shape with the scale
 * baked in, or into world-space triangles added to a caller's lists. Both outputs first pass
 * MeshUsable, while Validate applies the same index rules to produce messages. Replacing the mesh
 * raises a revision that goes into the shape key.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/physics/bullet_convert.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

namespace platform {
namespace {

// Bullet's mesh shape only points at its triangles; this one owns them.
class OwnedMeshShape : public btBvhTriangleMeshShape {
  public:
    // The base takes the raw pointer before the move into mesh_; moving a unique_ptr leaves the
    // triangles at the same address, so that pointer stays good.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

  private:
    std::unique_ptr<btTriangleMesh> mesh_;
};

bool MeshUsable(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    if (triangles.empty() || triangles.size() % 3 != 0) return false;
    for (int i : triangles) {
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
    }
    return true;
}

}  // namespace

// The lists and the revision change before SettingsChanged, so whatever it sets off already sees
// the new mesh and key.
void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    vertices_ = std::move(newVertices);
    triangles_ = std::move(newTriangles);
    revision_ += 1;
    SettingsChanged();
}

void MeshCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f("vertices", vertices_);
    f("triangles", triangles_);
}

bool MeshCollider::Validate(std::vector<std::string>& errors) const {
    bool ok = Collider::Validate(errors);
    const std::string where = gameObject().Path() + ": MeshCollider.triangles";
    if (triangles_.empty()) {
        errors.push_back(where + " is empty: a mesh collider needs at least one triangle");
        return false;
    }
    if (triangles_.size() % 3 != 0) {
        errors.push_back(where + " has " + std::to_string(triangles_.size()) +
                         " indices, not a multiple of three");
        ok = false;
    }
    // Stops at the first bad index, so a badly broken mesh gives one message here, not thousands.
    for (size_t i = 0; i < triangles_.size(); ++i) {
        if (triangles_[i] < 0 || static_cast<size_t>(triangles_[i]) >= vertices_.size()) {
            errors.push_back(where + "[" + std::to_string(i) + "] = " + std::to_string(triangles_[i]) +
                             " is not a vertex index (there are " + std::to_string(vertices_.size()) + ")");
            ok = false;
            break;
        }
    }
    return ok;
}

// Null for an unusable mesh. Scaled corners are copied, so a later SetMesh leaves a built shape as
// it was.
std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
    if (!MeshUsable(vertices_, triangles_)) return nullptr;
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        mesh->addTriangle(ToBt(vertices_[static_cast<size_t>(triangles_[i])] * scale),
                          ToBt(vertices_[static_cast<size_t>(triangles_[i + 1])] * scale),
                          ToBt(vertices_[static_cast<size_t>(triangles_[i + 2])] * scale));
    }
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

// Two meshes of 4 vertices and 6 indices have equal counts; only the revision tells them apart.
void MeshCollider::AppendShapeKey(std::vector<float>& key) const {
    key.insert(key.end(),
               {static_cast<float>(vertices_.size()), static_cast<float>(triangles_.size()), revision_});
}

void MeshCollider::AppendWorldTriangles(std::vector<Vector3>& out, std::vector<int>& indices) const {
    if (!MeshUsable(vertices_, triangles_)) return;
    const Matrix4& m = transform().localToWorld();
    // Read before any vertex is added: with 8 vertices already in out, this mesh's index 2 becomes
    // 10.
    const int base = static_cast<int>(out.size());
    for (const Vector3& v : vertices_) out.push_back(Vector3(m * Vector4(v, 1)));
    for (int i : triangles_) indices.push_back(base + i);
}

}  // namespace platform

GRIDLOCK_REGISTER_COMPONENT_NAMED(platform::MeshCollider, "MeshCollider")
