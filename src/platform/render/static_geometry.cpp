#include "platform/render/static_geometry.h"

#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/scene/game_object.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace platform {

bool StaticChunk::SeenFrom(size_t g, const Vector3& eye) const {
    if (g >= kOtherFaces) return true;
    const size_t axis = g / 2;
    return g % 2 == 0 ? eye[axis] > groups[g].plane : eye[axis] < groups[g].plane;
}

bool StaticChunk::SeenAlong(size_t g, const Vector3& direction) const {
    if (g >= kOtherFaces) return true;
    const size_t axis = g / 2;
    return g % 2 == 0 ? direction[axis] < 0 : direction[axis] > 0;
}

StaticGeometry::Snapshot StaticGeometry::SnapshotOf(const MeshRenderer& r) {
    Snapshot s;
    s.model = r.transform().localToWorld();
    const Color& c = r.material.color;
    s.color = {c.r, c.g, c.b, c.a};
    s.mesh = r.filter() ? r.filter()->mesh : PrimitiveType::Box;
    s.unlit = r.material.unlit;
    s.castShadows = r.castShadows;
    s.textured = r.material.texture != nullptr;
    return s;
}

bool StaticGeometry::Mergeable(const Snapshot& s) {
    // The ground and other plates larger than a cell stay on their own: drawn after what stands on them
    // (near to far by their far side), the depth test spares their hidden pixels.
    return !s.textured && PrimitiveRadius(s.mesh) * MaxScale(s.model) <= kCellSize * 0.5f;
}

int StaticGeometry::ChunkFor(const Snapshot& s) {
    const auto cell = [](float v) { return static_cast<int32_t>(std::floor(v / kCellSize)); };
    const auto x = static_cast<uint32_t>(cell(s.model[3].x)) & 0xFFFFFFu;
    const auto z = static_cast<uint32_t>(cell(s.model[3].z)) & 0xFFFFFFu;
    const uint64_t key = (uint64_t{x} << 24 | z) << 2 | (s.unlit ? 2u : 0u) | (s.castShadows ? 1u : 0u);
    auto [it, added] = chunkByKey_.try_emplace(key, static_cast<int>(chunks_.size()));
    if (added) {
        chunks_.emplace_back();
        chunks_.back().unlit = s.unlit;
        chunks_.back().castShadows = s.castShadows;
        dirty_.push_back(false);
    }
    return it->second;
}

void StaticGeometry::Leave(Entry& e) {
    if (e.chunk < 0) return;
    dirty_[static_cast<size_t>(e.chunk)] = true;
    anyDirty_ = true;
    e.chunk = -1;
    --merged_;
}

void StaticGeometry::MarkTouched(const Snapshot& s) {
    Vector3 min, max;
    OccluderIndex::WorldBounds(s.model, s.mesh, min, max);
    // A little slack: touching faces lie on the volume's surface.
    min -= Vector3(0.01f);
    max += Vector3(0.01f);
    for (size_t i = 0; i < chunks_.size(); ++i) {
        const StaticChunk& c = chunks_[i];
        if (c.members == 0 || glm::any(glm::lessThan(max, c.boundsMin)) ||
            glm::any(glm::greaterThan(min, c.boundsMax)))
            continue;
        dirty_[i] = true;
        anyDirty_ = true;
    }
}

void StaticGeometry::StopOccluding(Entry& e) {
    if (!e.occluding) return;
    e.occluding = false;
    occludersChanged_ = true;
    MarkTouched(e.last);
}

void StaticGeometry::Update(const RenderWorld& world) {
    ++frame_;
    unmerged_.clear();
    const std::vector<MeshRenderer*>& renderers = world.All<MeshRenderer>();
    for (MeshRenderer* r : renderers) {
        const Snapshot s = SnapshotOf(*r);
        auto [it, added] = entries_.try_emplace(r);
        Entry& e = it->second;
        e.seen = frame_;
        if (added || !(e.last == s)) {
            Leave(e);
            StopOccluding(e);
            e.last = s;
            e.stillFrames = 0;
        } else if (e.stillFrames < kSettleFrames && ++e.stillFrames == kSettleFrames) {
            if (OccluderIndex::Occludes(s.mesh)) {
                e.occluding = true;
                occludersChanged_ = true;
                MarkTouched(s);
            }
            if (Mergeable(s)) {
                e.chunk = ChunkFor(s);
                dirty_[static_cast<size_t>(e.chunk)] = true;
                anyDirty_ = true;
                ++merged_;
            }
        }
        if (e.chunk < 0) unmerged_.push_back(r);
    }
    // Renderers gone since the last frame (disabled or destroyed): their entries go, never read again.
    if (entries_.size() != renderers.size()) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.seen == frame_) {
                ++it;
                continue;
            }
            Leave(it->second);
            StopOccluding(it->second);
            it = entries_.erase(it);
        }
    }
    if (anyDirty_) Rebuild(world);
    if (occludersChanged_) CollectViewOccluders(world);
}

void StaticGeometry::CollectViewOccluders(const RenderWorld& world) {
    viewOccluders_.clear();
    for (const MeshRenderer* r : world.All<MeshRenderer>()) {
        const Entry& e = entries_.at(r);
        if (!e.occluding || e.last.mesh != PrimitiveType::Box) continue;
        Vector3 min, max;
        OccluderIndex::WorldBounds(e.last.model, e.last.mesh, min, max);
        const Vector3 size = max - min;
        // Tall enough to stand between a camera at head height and what is behind, and wide enough to hide
        // something: a wall, a building. (The world box of a turned one is larger than the box: generous, but
        // only in choosing, never in what it hides.)
        if (size.y >= kOccluderHeight && std::max(size.x, size.z) >= kOccluderWidth)
            viewOccluders_.push_back(e.last.model);
    }
    occludersChanged_ = false;
}

void StaticGeometry::Rebuild(const RenderWorld& world) {
    if (!meshesBuilt_) {
        for (size_t i = 0; i < meshes_.size(); ++i)
            meshes_[i] = BuildPrimitiveMesh(static_cast<PrimitiveType>(i));
        meshesBuilt_ = true;
    }
    occluders_.Clear();
    for (const MeshRenderer* r : world.All<MeshRenderer>()) {
        const Entry& e = entries_.at(r);
        if (e.occluding) occluders_.Add(e.last.model, e.last.mesh, e.last.castShadows);
    }
    // Each dirty chunk's members in the world's order, so its triangles come out the same in every run.
    rebuildMembers_.resize(chunks_.size());
    for (auto& members : rebuildMembers_) members.clear();
    for (const MeshRenderer* r : world.All<MeshRenderer>()) {
        const Entry& e = entries_.at(r);
        if (e.chunk >= 0 && dirty_[static_cast<size_t>(e.chunk)])
            rebuildMembers_[static_cast<size_t>(e.chunk)].push_back(&e.last);
    }
    for (size_t i = 0; i < chunks_.size(); ++i) {
        if (dirty_[i]) Build(chunks_[i], rebuildMembers_[i]);
    }
    std::fill(dirty_.begin(), dirty_.end(), false);
    anyDirty_ = false;
}

void StaticGeometry::Build(StaticChunk& c, const std::vector<const Snapshot*>& members) {
    hiddenFaces_ -= c.hiddenFaces;
    c.hiddenFaces = 0;
    c.vertices.clear();
    c.indices.clear();
    c.members = 0;
    c.boundsMin = Vector3(std::numeric_limits<float>::max());
    c.boundsMax = Vector3(std::numeric_limits<float>::lowest());
    ++c.version;
    for (size_t g = 0; g < StaticChunk::kFaceGroups; ++g) {
        groupIndices_[g].clear();
        c.groups[g] = FaceGroup{};
        c.groups[g].plane =
            g % 2 == 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
    }
    for (const Snapshot* s : members) Append(c, *s);
    for (size_t g = 0; g < StaticChunk::kFaceGroups; ++g) {
        c.groups[g].firstIndex = static_cast<uint32_t>(c.indices.size());
        c.groups[g].indexCount = static_cast<uint32_t>(groupIndices_[g].size());
        c.indices.insert(c.indices.end(), groupIndices_[g].begin(), groupIndices_[g].end());
    }
}

void StaticGeometry::Append(StaticChunk& chunk, const Snapshot& s) {
    const MeshData& mesh = meshes_[static_cast<size_t>(s.mesh)];
    // For rotation times scale the inverse transpose is the model matrix with each axis divided by its
    // squared scale (as the instanced shaders do).
    const glm::mat3 m(s.model);
    const Vector3 invScale2 =
        1.0f / Vector3(glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2]));
    const auto place = [&](const MeshVertex& v) {
        const Vector3 p = Vector3(s.model * Vector4(v.position, 1));
        const Vector3 n = m * (v.normal * invScale2);
        const float length = glm::length(n);
        // The bounds hold hidden faces too: the chunk is rebuilt when what hides them goes.
        chunk.boundsMin = glm::min(chunk.boundsMin, p);
        chunk.boundsMax = glm::max(chunk.boundsMax, p);
        return StaticVertex{p, length > 0 ? n / length : Vector3(0, 1, 0), v.uv, s.color};
    };
    ++chunk.members;
    if (s.mesh != PrimitiveType::Box || mesh.vertices.size() != 24 || mesh.indices.size() != 36) {
        const auto base = static_cast<uint32_t>(chunk.vertices.size());
        for (const MeshVertex& v : mesh.vertices) chunk.vertices.push_back(place(v));
        for (const uint32_t i : mesh.indices) groupIndices_[StaticChunk::kOtherFaces].push_back(base + i);
        return;
    }
    // The box is six quads, each four vertices and two triangles, in order.
    for (size_t face = 0; face < 6; ++face) {
        std::array<StaticVertex, 4> quad;
        for (size_t k = 0; k < 4; ++k) quad[k] = place(mesh.vertices[face * 4 + k]);
        if (occluders_.Hides({quad[0].position, quad[1].position, quad[2].position, quad[3].position},
                             quad[0].normal, s.castShadows)) {
            ++chunk.hiddenFaces;
            ++hiddenFaces_;
            continue;
        }
        // A face square to an axis (a box not turned, or turned by quarters) goes with its direction.
        size_t group = StaticChunk::kOtherFaces;
        const Vector3& n = quad[0].normal;
        for (int axis = 0; axis < 3; ++axis) {
            if (std::abs(n[axis]) < 0.9999f) continue;
            group = static_cast<size_t>(axis) * 2 + (n[axis] > 0 ? 0 : 1);
            const float plane = quad[0].position[axis];
            FaceGroup& g = chunk.groups[group];
            g.plane = n[axis] > 0 ? std::min(g.plane, plane) : std::max(g.plane, plane);
        }
        const auto base = static_cast<uint32_t>(chunk.vertices.size());
        chunk.vertices.insert(chunk.vertices.end(), quad.begin(), quad.end());
        for (size_t k = 0; k < 6; ++k)
            groupIndices_[group].push_back(base + mesh.indices[face * 6 + k] -
                                           static_cast<uint32_t>(face * 4));
    }
}

}  // namespace platform
