/*
 * Merges the triangles of all enabled, navigation-static sources into one vertex and index list,
 * then hashes that list together with the bake settings. Collect numbers the sources and ends with
 * Sanitize, which drops unusable triangles and sets the bounds. Hash reads the lists as they
 * stand, so it belongs after that step.
 */
#include "platform/nav/nav_geometry.h"

#include "platform/nav/navigation_settings.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/navigation_geometry.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>

namespace platform {
namespace {

// Bump when the bake steps change in a way that makes old cache files wrong.
constexpr uint64_t kBakeVersion = 1;

// 64-bit FNV-1a over raw bytes, so the result depends on the order of the calls. Value suits types
// without padding, whose bytes would be arbitrary.
class Fnv1a {
  public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof(v));
    }
    uint64_t hash() const { return hash_; }

  private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

NavGeometry NavGeometry::Collect(const Engine& engine) {
    NavGeometry geometry;
    int sourceNumber = 0;
    for (NavigationGeometry* source : engine.FindObjectsOfType<NavigationGeometry>()) {
        // A source that is not a Component gives null here; it is taken without an enabled check
        // and named "?".
        const auto* component = dynamic_cast<const Component*>(source);
        if (component && !component->enabled()) continue;
        if (!source->navigationStatic()) continue;
        // Each source fills lists of its own, so its indices read the same whether it counts from the start
        // of the list or from its first vertex.
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        source->AppendWorldTriangles(vertices, indices);
        // Read before the insert, so it is where this source's vertices start: with 4 already
        // stored, its index 2 becomes 6.
        const int base = static_cast<int>(geometry.vertices.size());
        const int count = static_cast<int>(vertices.size());
        geometry.vertices.insert(geometry.vertices.end(), vertices.begin(), vertices.end());
        // An index outside the source's own vertices is kept out of range so Sanitize drops its triangle.
        for (int i : indices) geometry.indices.push_back(i >= 0 && i < count ? i + base : -1);
        // Only the new entries get this number: sources of 2 and 3 triangles give 0, 0, 1, 1, 1.
        geometry.triangleSource.resize(geometry.indices.size() / 3, sourceNumber);
        geometry.sourceNames.push_back(component ? component->gameObject().Path() : "?");
        ++sourceNumber;
    }
    geometry.Sanitize();
    return geometry;
}

int NavGeometry::Sanitize() {
    const int count = static_cast<int>(vertices.size());
    std::vector<int> kept;
    std::vector<int> keptSource;
    kept.reserve(indices.size());
    // Triangles without a recorded source are put down to source 0, so the lookup below stays in
    // range.
    triangleSource.resize(indices.size() / 3, 0);
    int dropped = 0;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        bool ok = true;
        for (int k = 0; k < 3; ++k) {
            const int i = indices[t + k];
            // The range tests come first so that a bad index never reaches the vertex list.
            ok = ok && i >= 0 && i < count && std::isfinite(vertices[i].x) && std::isfinite(vertices[i].y) &&
                 std::isfinite(vertices[i].z);
        }
        if (!ok) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), indices.begin() + t, indices.begin() + t + 3);
        keptSource.push_back(triangleSource[t / 3]);
    }
    // One or two leftover indices count as a single dropped triangle.
    dropped += static_cast<int>(indices.size() % 3 != 0);
    indices = std::move(kept);
    triangleSource = std::move(keptSource);
    if (indices.empty()) return dropped;
    // Bounds cover just the vertices that kept triangles use; when none is kept, the old bounds
    // stay.
    boundsMin = boundsMax = vertices[indices[0]];
    for (int i : indices) {
        boundsMin = glm::min(boundsMin, vertices[i]);
        boundsMax = glm::max(boundsMax, vertices[i]);
    }
    return dropped;
}

uint64_t NavGeometry::Hash(const NavigationSettings& settings) const {
    Fnv1a h;
    h.Value(kBakeVersion);
    h.Value(DT_NAVMESH_VERSION);
    h.Value(settings.agentRadius);
    h.Value(settings.agentHeight);
    h.Value(settings.agentMaxClimb);
    h.Value(settings.agentMaxSlope);
    h.Value(settings.cellSize);
    h.Value(settings.cellHeight);
    h.Value(settings.tileSize);
    // Hashing each length before its data keeps the border between the two lists part of the
    // result. Source names and numbers are left out, so renaming an object does not change the
    // hash.
    h.Value(vertices.size());
    if (!vertices.empty()) h.Bytes(vertices.data(), vertices.size() * sizeof(Vector3));
    h.Value(indices.size());
    if (!indices.empty()) h.Bytes(indices.data(), indices.size() * sizeof(int));
    return h.hash();
}

}  // namespace platform
