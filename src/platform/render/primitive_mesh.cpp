#include "platform/render/primitive_mesh.h"

#include <cmath>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;

// Adds a quad with corners a, b, c, d in order around its face, wound so that it faces along n (front faces
// wind so that cross(b - a, c - a) points out of the surface; the renderer sets its front-face rule to
// match).
void AddQuad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    if (glm::dot(glm::cross(b - a, c - a), n) > 0) {
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.0f, 1.0f}) {
            Vector3 n(0), u(0), v(0);
            n[axis] = s;
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const Vector3 c = n * h;
            AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return m;
}

MeshData Plane() {
    MeshData m;
    AddQuad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
    for (auto& v : m.vertices) v.uv *= 10.0f;  // one texture repeat per metre
    return m;
}

// A surface of revolution about Y from a profile of (radius, y, normal radial, normal y) rings.
struct Ring {
    float radius, y, nr, ny;
};
void Revolve(MeshData& m, const std::vector<Ring>& rings, int segments) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::sin(a), cz = std::cos(a);
            const Ring& g = rings[r];
            m.vertices.push_back({{g.radius * cx, g.y, g.radius * cz},
                                  glm::normalize(Vector3(g.nr * cx, g.ny, g.nr * cz) + Vector3(0, 1e-6f, 0)),
                                  {static_cast<float>(s) / static_cast<float>(segments),
                                   static_cast<float>(r) / static_cast<float>(rings.size() - 1)}});
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r + 1 < rings.size(); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
        }
    }
}

MeshData Sphere(float radius = 0.5f, float stretch = 0, int stacks = 12, int segments = 16) {
    // stretch > 0 splits the sphere at its equator and moves the halves apart (a capsule).
    std::vector<Ring> rings;
    for (int i = 0; i <= stacks; ++i) {
        const float phi = kPi * static_cast<float>(i) / static_cast<float>(stacks);  // 0 at the bottom
        const float ny = -std::cos(phi), nr = std::sin(phi);
        const float offset = i <= stacks / 2 ? -stretch : stretch;
        rings.push_back({radius * nr, radius * ny + offset, nr, ny});
        if (stretch > 0 && i == stacks / 2) rings.push_back({radius * nr, radius * ny + stretch, nr, ny});
    }
    MeshData m;
    Revolve(m, rings, segments);
    return m;
}

MeshData Cylinder(int segments) {
    MeshData m;
    Revolve(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, segments);
    // Caps as flat discs; the ring order decides which way they face.
    Revolve(m, {{0.5f, 1, 0, 1}, {0, 1, 0, 1}}, segments);
    Revolve(m, {{0, -1, 0, -1}, {0.5f, -1, 0, -1}}, segments);
    return m;
}

}  // namespace

MeshData BuildPrimitiveMesh(PrimitiveType type, MeshDetail detail) {
    const bool coarse = detail == MeshDetail::Coarse;
    switch (type) {
        case PrimitiveType::Box:
            return Box();
        case PrimitiveType::Sphere:
            return coarse ? Sphere(0.5f, 0, 6, 8) : Sphere();
        case PrimitiveType::Capsule:
            // Limbs are small on screen: a coarser ring count keeps twenty characters cheap.
            return coarse ? Sphere(0.5f, 0.5f, 4, 8) : Sphere(0.5f, 0.5f, 8, 12);
        case PrimitiveType::Cylinder:
            return Cylinder(coarse ? 8 : 20);
        case PrimitiveType::Plane:
            return Plane();
        case PrimitiveType::Count:
            break;
    }
    return Box();
}

float PrimitiveRadius(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return 0.8661f;
        case PrimitiveType::Sphere:
            return 0.5f;
        case PrimitiveType::Capsule:
            return 1.0f;
        case PrimitiveType::Cylinder:
            return 1.1181f;
        case PrimitiveType::Plane:
            return 7.0711f;
        case PrimitiveType::Count:
            break;
    }
    return 1;
}

}  // namespace platform
