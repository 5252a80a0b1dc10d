#pragma once

#include "platform/math/types.h"
#include "platform/render/occluder_index.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/primitive_type.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

class MeshRenderer;
class RenderWorld;

struct StaticVertex {
    Vector3 position;  // world space
    Vector3 normal;    // world space, unit length
    Vector2 uv;
    Vector4 color;
};

// Triangles of a chunk that face the same way: box faces along one axis, or everything else.
struct FaceGroup {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // For the faces along +axis the lowest plane they lie in, along -axis the highest: an eye on the far
    // side of it sees only their backs.
    float plane = 0;
};

// Solid meshes of one area of the ground that share their material switches, merged into one world-space
// triangle list: drawn in a call or a few with no per-object work at all.
//
// The indices come in kFaceGroups groups: box faces along +X, -X, +Y, -Y, +Z, -Z, then all else. A view
// that can only see the backs of a whole group (the bottoms from above, the far sides of a block) skips it
// before a single vertex is shaded, which a software rasteriser would otherwise do for every face it culls.
struct StaticChunk {
    static constexpr size_t kFaceGroups = 7;
    static constexpr size_t kOtherFaces = 6;

    // Whether group `g` may turn a face to an eye at `eye` (perspective views).
    bool SeenFrom(size_t g, const Vector3& eye) const;
    // Whether group `g` may turn a face to a view looking along `direction` (orthographic views, the sun).
    bool SeenAlong(size_t g, const Vector3& direction) const;

    bool unlit = false;
    bool castShadows = true;
    Vector3 boundsMin{0, 0, 0};
    Vector3 boundsMax{0, 0, 0};
    std::vector<StaticVertex> vertices;
    std::vector<uint32_t> indices;
    std::array<FaceGroup, kFaceGroups> groups{};
    uint64_t version = 0;  // changes at every rebuild; the GPU copy follows it
    size_t members = 0;
    size_t hiddenFaces = 0;  // faces of its boxes left out (OccluderIndex)
};

// Merges the mesh renderers that stand still. A renderer whose placement, mesh and colour have not changed
// for kSettleFrames frames joins the chunk of its kCellSize cell; when it changes (moved, recoloured,
// disabled or destroyed) it leaves at once, and its chunk is rebuilt from the others. Nothing has to be
// marked static in content: a crate at rest merges, the same crate knocked over goes back to being drawn on
// its own. Textured renderers stay on their own (their images belong to their owners), and so do meshes
// larger than half a cell (the ground). No GL here.
//
// Faces of merged boxes that can never be seen are left out (OccluderIndex: against the ground, against a
// neighbouring box, under a stacked crate): every still box and plate, merged or not, hides what touches it,
// and when one of them changes or goes, the chunks it touched are rebuilt with those faces back.
class StaticGeometry {
  public:
    static constexpr int kSettleFrames = 10;
    static constexpr float kCellSize = 40;       // metres
    static constexpr float kOccluderHeight = 2;  // metres: a view occluder's least height
    static constexpr float kOccluderWidth = 3;   // metres: and its least width

    // Once per frame, before the views are collected.
    void Update(const RenderWorld& world);
    // The mesh renderers still drawn one by one, in the world's order.
    const std::vector<MeshRenderer*>& unmerged() const { return unmerged_; }
    const std::vector<StaticChunk>& chunks() const { return chunks_; }
    size_t mergedCount() const { return merged_; }
    // Faces of merged boxes left out because they cannot be seen.
    size_t hiddenFaces() const { return hiddenFaces_; }
    // The still boxes, merged or not, big enough to hide whole blocks from a camera in the street (walls
    // and buildings, not kerbs, plates or poles): the OcclusionBuffer's occluders. Up to date after Update.
    const std::vector<Matrix4>& viewOccluders() const { return viewOccluders_; }

  private:
    struct Snapshot {
        Matrix4 model{1.0f};
        Vector4 color{1, 1, 1, 1};
        PrimitiveType mesh = PrimitiveType::Box;
        bool unlit = false;
        bool castShadows = true;
        bool textured = false;
        bool operator==(const Snapshot&) const = default;
    };
    struct Entry {
        Snapshot last;
        int stillFrames = 0;
        int chunk = -1;
        uint64_t seen = 0;
        bool occluding = false;  // still long enough to hide the faces that touch it
    };
    static Snapshot SnapshotOf(const MeshRenderer& r);
    static bool Mergeable(const Snapshot& s);
    int ChunkFor(const Snapshot& s);
    void Leave(Entry& e);
    // The chunks whose faces the entry's volume may hide are rebuilt (it started or stopped hiding them).
    void MarkTouched(const Snapshot& s);
    void StopOccluding(Entry& e);
    void Rebuild(const RenderWorld& world);
    void CollectViewOccluders(const RenderWorld& world);
    void Build(StaticChunk& chunk, const std::vector<const Snapshot*>& members);
    void Append(StaticChunk& chunk, const Snapshot& s);

    uint64_t frame_ = 0;
    size_t merged_ = 0;
    size_t hiddenFaces_ = 0;
    OccluderIndex occluders_;
    std::unordered_map<const MeshRenderer*, Entry> entries_;
    std::unordered_map<uint64_t, int> chunkByKey_;
    std::vector<StaticChunk> chunks_;
    std::vector<bool> dirty_;
    bool anyDirty_ = false;
    bool occludersChanged_ = false;
    std::vector<Matrix4> viewOccluders_;
    std::vector<MeshRenderer*> unmerged_;
    std::vector<std::vector<const Snapshot*>> rebuildMembers_;                  // per chunk, while rebuilding
    std::array<std::vector<uint32_t>, StaticChunk::kFaceGroups> groupIndices_;  // one chunk's, while building
    std::array<MeshData, static_cast<size_t>(PrimitiveType::Count)> meshes_;
    bool meshesBuilt_ = false;
};

}  // namespace platform
