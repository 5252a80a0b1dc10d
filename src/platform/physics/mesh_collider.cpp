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

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    revision_ += 1;
}

void MeshCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f("vertices", vertices);
    f("triangles", triangles);
}

bool MeshCollider::Validate(std::vector<std::string>& errors) const {
    bool ok = Collider::Validate(errors);
    const std::string where = gameObject().Path() + ": MeshCollider.triangles";
    if (triangles.empty()) {
        errors.push_back(where + " is empty: a mesh collider needs at least one triangle");
        return false;
    }
    if (triangles.size() % 3 != 0) {
        errors.push_back(where + " has " + std::to_string(triangles.size()) +
                         " indices, not a multiple of three");
        ok = false;
    }
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size()) {
            errors.push_back(where + "[" + std::to_string(i) + "] = " + std::to_string(triangles[i]) +
                             " is not a vertex index (there are " + std::to_string(vertices.size()) + ")");
            ok = false;
            break;
        }
    }
    return ok;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
    if (!MeshUsable(vertices, triangles)) return nullptr;
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        mesh->addTriangle(ToBt(vertices[static_cast<size_t>(triangles[i])] * scale),
                          ToBt(vertices[static_cast<size_t>(triangles[i + 1])] * scale),
                          ToBt(vertices[static_cast<size_t>(triangles[i + 2])] * scale));
    }
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

void MeshCollider::AppendShapeKey(std::vector<float>& key) const {
    key.insert(key.end(),
               {static_cast<float>(vertices.size()), static_cast<float>(triangles.size()), revision_});
}

void MeshCollider::AppendWorldTriangles(std::vector<Vector3>& out, std::vector<int>& indices) const {
    if (!MeshUsable(vertices, triangles)) return;
    const Matrix4& m = transform().localToWorld();
    const int base = static_cast<int>(out.size());
    for (const Vector3& v : vertices) out.push_back(Vector3(m * Vector4(v, 1)));
    for (int i : triangles) indices.push_back(base + i);
}

}  // namespace platform

GRIDLOCK_REGISTER_COMPONENT_NAMED(platform::MeshCollider, "MeshCollider")
