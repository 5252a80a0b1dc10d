/*
 * Turns the scene into per-frame draw lists. Collect first stores the view and its frustum planes,
 * because the culling, detail and sorting steps all read them. Static chunks, single meshes,
 * characters and cars follow, and the solid parts end up in batches keyed by mesh and material
 * setup. The batches are sorted once they are complete, and then lights, particles and lines are
 * gathered. Only the first used_ entries of batches_ belong to the current frame; later ones are
 * empty slots kept for their memory.
 */
#include "platform/render/frame_collector.h"

#include "platform/anim/humanoid_pose.h"
#include "platform/render/car_renderer.h"
#include "platform/render/humanoid_renderer.h"
#include "platform/render/humanoid_skeleton.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_world.h"
#include "platform/render/static_geometry.h"
#include "platform/scene/game_object.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

Vector4 ToVector(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

size_t FrameCollector::instanceCount() const {
    size_t n = 0;
    for (size_t i = 0; i < used_; ++i) n += batches_[i].instances.size();
    return n;
}

// Finds the batch whose five key fields all match, or opens one. A linear search will do for the
// few batches of a frame. The reference lasts only until the next call, since adding a slot may
// move the whole vector.
DrawBatch& FrameCollector::BatchFor(PrimitiveType mesh, MeshDetail detail, const Image* texture, bool unlit,
                                    bool castShadows) {
    for (size_t i = 0; i < used_; ++i) {
        DrawBatch& b = batches_[i];
        if (b.mesh == mesh && b.detail == detail && b.texture == texture && b.unlit == unlit &&
            b.castShadows == castShadows)
            return b;
    }
    // Slots left from earlier frames are taken before the vector grows, so their instance buffers
    // are reused. Every key field must be written again, as the slot still holds its old ones.
    if (used_ == batches_.size()) batches_.emplace_back();
    DrawBatch& b = batches_[used_++];
    b.mesh = mesh;
    b.detail = detail;
    b.texture = texture;
    b.unlit = unlit;
    b.castShadows = castShadows;
    b.instances.clear();
    return b;
}

// Measures to the near side of the sphere, so large things keep their full mesh for longer: with a
// radius of 1.5 and a centre 13 m away the distance is 11.5 m, which is still Full.
MeshDetail FrameCollector::DetailAt(const Vector3& centre, float radius) const {
    return glm::length(centre - view_.position) - radius > kDetailDistance ? MeshDetail::Coarse
                                                                           : MeshDetail::Full;
}

// A conservative sphere test: it rejects only what lies wholly beyond the draw distance or wholly
// outside one plane. A sphere near a corner of the frustum can pass without being in view, which
// costs a draw but loses nothing.
bool FrameCollector::Visible(const Vector3& centre, float radius) const {
    if (glm::length(centre - view_.position) - radius > view_.drawDistance) return false;
    for (const Vector4& p : planes_) {
        if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

bool FrameCollector::VisibleBox(const Vector3& min, const Vector3& max) const {
    // Clamping the eye to the box gives the box's closest point. With the eye inside, that is the
    // eye itself, so the distance is zero and the box stays within range.
    const Vector3 nearest = glm::clamp(view_.position, min, max);
    if (glm::length(nearest - view_.position) > view_.drawDistance) return false;
    for (const Vector4& p : planes_) {
        // The corner farthest along the plane's normal: if even that is outside, the whole box is.
        const Vector3 corner(p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y, p.z >= 0 ? max.z : min.z);
        if (glm::dot(Vector3(p), corner) + p.w < 0) return false;
    }
    return true;
}

void FrameCollector::CollectChunks(const StaticGeometry& statics) {
    const std::vector<StaticChunk>& all = statics.chunks();
    for (size_t i = 0; i < all.size(); ++i) {
        const StaticChunk& c = all[i];
        if (c.indices.empty()) continue;
        if (!VisibleBox(c.boundsMin, c.boundsMax)) {
            // A chunk counts as all the renderers merged into it, so the total compares with that
            // of unmerged meshes, which count one each.
            culled_ += c.members;
            continue;
        }
        const Vector3 nearest = glm::clamp(view_.position, c.boundsMin, c.boundsMax);
        // The index refers to the full chunk list of the StaticGeometry, not to the visible ones,
        // and so survives the sort below.
        chunks_.push_back({static_cast<uint32_t>(i), glm::length(nearest - view_.position)});
    }
    std::sort(chunks_.begin(), chunks_.end(),
              [](const VisibleChunk& a, const VisibleChunk& b) { return a.nearest < b.nearest; });
}

void FrameCollector::AddPart(const Matrix4& model, PrimitiveType mesh, MeshDetail detail, const Color& color,
                             const Image* texture, bool unlit, bool castShadows) {
    // Boxes and plates have no finer cut: one batch for them whatever the distance.
    if (mesh == PrimitiveType::Box || mesh == PrimitiveType::Plane) detail = MeshDetail::Full;
    BatchFor(mesh, detail, texture, unlit, castShadows).instances.push_back({model, ToVector(color)});
}

void FrameCollector::Collect(RenderWorld& world, const View& view, const StaticGeometry* statics) {
    view_ = view;
    // Frustum planes from the combined matrix (each normalised; inside is positive).
    const Matrix4 t = glm::transpose(view.viewProjection);
    // glm stores matrices by column, so the columns of the transpose are the rows of the original.
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z, so adding each
    // row to the w row or subtracting it gives the two opposite planes.
    const Vector4 rows[4] = {t[0], t[1], t[2], t[3]};
    planes_ = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
               rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    // Dividing by the length of the normal turns the plane value into metres, which Visible needs
    // to compare it with a radius.
    for (Vector4& p : planes_) p /= glm::length(Vector3(p));
    // Must run before used_ is reset, since used_ says which slots were filled. clear() keeps each
    // vector's capacity.
    for (size_t i = 0; i < used_; ++i) batches_[i].instances.clear();
    used_ = 0;
    culled_ = 0;

    chunks_.clear();
    if (statics) CollectChunks(*statics);
    // With statics, the merged renderers are already covered by their chunks; batching them here
    // as well would draw them twice.
    for (const MeshRenderer* r : statics ? statics->unmerged() : world.All<MeshRenderer>()) {
        const MeshFilter* filter = r->filter();
        const PrimitiveType mesh = filter ? filter->mesh : PrimitiveType::Box;
        const Matrix4& model = r->transform().localToWorld();
        // The largest scale factor keeps the sphere around the mesh even when it is stretched
        // along one axis.
        const float radius = PrimitiveRadius(mesh) * MaxScale(model);
        if (!Visible(Vector3(model[3]), radius)) {
            ++culled_;
            continue;
        }
        AddPart(model, mesh, DetailAt(Vector3(model[3]), radius), r->material.color,
                r->material.texture.get(), r->material.unlit, r->castShadows);
    }

    HumanoidSkeleton::Parts body;
    for (HumanoidRenderer* h : world.All<HumanoidRenderer>()) {
        const Matrix4& model = h->transform().localToWorld();
        const HumanoidPose* pose = h->pose();
        // A character without a pose yet is culled as if 1.8 m tall: the sphere's centre is 0.9 m
        // up and its radius 1.8 m, twice the half height, which leaves room for outstretched
        // limbs.
        const float height = pose ? pose->height : 1.8f;
        const Vector3 centre = Vector3(model * Vector4(0, height * 0.5f, 0, 1));
        if (!Visible(centre, height * MaxScale(model))) {
            ++culled_;
            continue;
        }
        // One detail level is chosen for the whole body, from its centre with no radius, so all
        // parts change mesh together.
        const MeshDetail detail = DetailAt(centre, 0);
        HumanoidSkeleton::Compute(pose, h->look(), body);
        for (const BodyPart& part : body)
            AddPart(model * part.model, part.mesh, detail, part.color, nullptr, false, h->castShadows);
    }

    CarRenderer::Parts car;
    for (const CarRenderer* c : world.All<CarRenderer>()) {
        const Matrix4& model = c->transform().localToWorld();
        // The sphere reaches a little past the half length, to allow for width and height: a 4.2 m
        // car gets 2.52 m about its origin on the ground.
        if (!Visible(Vector3(model[3]), c->length * 0.6f * MaxScale(model))) {
            ++culled_;
            continue;
        }
        const MeshDetail detail = DetailAt(Vector3(model[3]), c->length * 0.5f * MaxScale(model));
        c->ComputeParts(car);
        for (const BodyPart& part : car)
            AddPart(model * part.model, part.mesh, detail, part.color, nullptr, part.unlit, c->castShadows);
    }

    // Sorting has to wait until the last AddPart, because it reorders the instances and moves the
    // batches that BatchFor searches.
    SortNearToFar();
    CollectLights(world);
    particles_.clear();
    lines_.clear();
    if (view.particles) CollectParticles(world);
    if (view.lines) CollectLines(world);
}

// Uses the far side as the key. A ground plane of radius 500 centred under the eye gets about 500
// and comes after a box of radius 1 at 10 m, which gets 11, although the ground is nearer.
void FrameCollector::SortNearToFar() {
    for (size_t b = 0; b < used_; ++b) {
        std::vector<InstanceData>& instances = batches_[b].instances;
        const float radius = PrimitiveRadius(batches_[b].mesh);
        orderScratch_.clear();
        for (size_t i = 0; i < instances.size(); ++i) {
            const Matrix4& m = instances[i].model;
            const float far = glm::length(Vector3(m[3]) - view_.position) + radius * MaxScale(m);
            // Sorts small pairs of distance and index instead of whole instances, each of which
            // carries a matrix and a colour.
            orderScratch_.emplace_back(far, static_cast<uint32_t>(i));
        }
        std::sort(orderScratch_.begin(), orderScratch_.end(),
                  [](const auto& a, const auto& c) { return a.first < c.first; });
        instanceScratch_.clear();
        for (const auto& [far, index] : orderScratch_) instanceScratch_.push_back(instances[index]);
        // The swap leaves the old buffer in the scratch vector, so both allocations stay in use
        // for later batches.
        instances.swap(instanceScratch_);
        batches_[b].nearest = orderScratch_.empty() ? 0.0f : orderScratch_.front().first;
    }
    // Insertion sort: a frame has a handful of batches, and the order is stable from frame to frame.
    for (size_t i = 1; i < used_; ++i) {
        for (size_t j = i; j > 0 && batches_[j].nearest < batches_[j - 1].nearest; --j)
            std::swap(batches_[j], batches_[j - 1]);
    }
}

void FrameCollector::CollectLights(RenderWorld& world) {
    lights_ = FrameLights{};
    pointScratch_.clear();
    for (const Light* l : world.All<Light>()) {
        if (l->type == LightType::Directional) {
            // The first directional light found becomes the sun and supplies the ambient colour;
            // any others are ignored.
            if (lights_.hasSun) continue;
            lights_.hasSun = true;
            lights_.sunShadows = l->shadows;
            lights_.sunDirection = glm::normalize(l->transform().forward());
            lights_.sunColor = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
            lights_.ambient = Vector3(l->ambient.r, l->ambient.g, l->ambient.b);
        } else if (l->intensity > 0 && l->range > 0) {
            const Vector3 p = l->transform().position();
            // A lamp beyond the draw distance still counts while its range reaches back inside: at
            // 110 m with a range of 20 m it is kept for a draw distance of 100 m.
            if (glm::length(p - view_.position) - l->range > view_.drawDistance) continue;
            pointScratch_.emplace_back(glm::length(p - view_.position), l);
        }
    }
    // The nearest ones matter most when more than the shader's limit are lit at once.
    std::sort(pointScratch_.begin(), pointScratch_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, l] : pointScratch_) {
        if (lights_.pointCount == Light::kMaxPointLights) break;
        const auto i = static_cast<size_t>(lights_.pointCount++);
        lights_.pointPosition[i] = Vector4(l->transform().position(), l->range);
        lights_.pointColor[i] = Vector4(Vector3(l->color.r, l->color.g, l->color.b) * l->intensity, 1);
    }
}

// Builds one quad per visible particle from the camera's own right and up axes, so each faces the
// view however the camera is turned or rolled.
void FrameCollector::CollectParticles(RenderWorld& world) {
    const Vector3 right = view_.rotation * Vector3(1, 0, 0);
    const Vector3 up = view_.rotation * Vector3(0, 1, 0);
    for (const ParticleSystem* ps : world.All<ParticleSystem>()) {
        for (const Particle& p : ps->particles()) {
            const float half = ps->CurrentSize(p) * 0.5f;
            if (!Visible(p.position, half)) continue;
            const Vector4 c = ToVector(ps->CurrentColor(p));
            const Vector3 r = right * half, u = up * half;
            SpriteBatch::AddQuad(particles_, {p.position - r - u, {0, 0}, c}, {p.position + r - u, {1, 0}, c},
                                 {p.position + r + u, {1, 1}, c}, {p.position - r + u, {0, 1}, c});
        }
    }
}

// Draws each line as separate quads, one per segment, without culling. Neighbouring segments
// compute the same width and colour at their shared point, though each takes its own sideways
// direction.
void FrameCollector::CollectLines(RenderWorld& world) {
    for (const LineRenderer* line : world.All<LineRenderer>()) {
        const int n = line->positionCount();
        if (n < 2) continue;
        for (int i = 0; i + 1 < n; ++i) {
            const Vector3 a = line->WorldPoint(i), b = line->WorldPoint(i + 1);
            const Vector3 along = b - a;
            if (glm::length(along) < 1e-6f) continue;
            // The strip turns its flat side to the camera.
            Vector3 side = glm::cross(along, a - view_.position);
            // The cross product vanishes when the eye lies on the segment's own line. World up
            // then stands in, and for a vertical segment, where that fails too, the X axis does;
            // normalising a zero vector would give NaN.
            if (glm::length(side) < 1e-6f) side = glm::cross(along, Vector3(0, 1, 0));
            if (glm::length(side) < 1e-6f) side = Vector3(1, 0, 0);
            side = glm::normalize(side);
            // The fractions run by point index, not by length: three points give 0, 0.5 and 1
            // however far apart they are.
            const float ta = static_cast<float>(i) / static_cast<float>(n - 1);
            const float tb = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            // Halved because the strip extends to both sides: widths of 0.2 at the start and 0.1
            // at the end give 0.15 midway, so 0.075 each way.
            const float wa = (line->startWidth + (line->endWidth - line->startWidth) * ta) * 0.5f;
            const float wb = (line->startWidth + (line->endWidth - line->startWidth) * tb) * 0.5f;
            const Vector4 ca = ToVector(line->colorGradient.Evaluate(ta));
            const Vector4 cb = ToVector(line->colorGradient.Evaluate(tb));
            SpriteBatch::AddQuad(lines_, {a - side * wa, {0, 0}, ca}, {b - side * wb, {1, 0}, cb},
                                 {b + side * wb, {1, 1}, cb}, {a + side * wa, {0, 1}, ca});
        }
    }
}

}  // namespace platform
