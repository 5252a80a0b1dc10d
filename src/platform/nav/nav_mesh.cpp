/*
 * Forwards position and path queries to the current engine's NavMeshWorld, and answers as a failed
 * query when no engine is current.
 */
#include "platform/nav/nav_mesh.h"

#include "platform/nav/nav_mesh_world.h"
#include "platform/scene/engine.h"

namespace platform {

std::optional<NavMeshHit> NavMesh::SamplePosition(const Vector3& position, float maxDistance) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return std::nullopt;
    return engine->Service<NavMeshWorld>().SamplePosition(position, maxDistance);
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    // Cleared first, so a call without an engine does not hand back an earlier result.
    path.Clear();
    Engine* engine = Engine::TryCurrent();
    return engine && engine->Service<NavMeshWorld>().CalculatePath(from, to, path);
}

}  // namespace platform
