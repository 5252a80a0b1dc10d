#pragma once

#include "platform/physics/bullet_parts.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace platform {

// Walks the broadphase trees ourselves for the hot queries. Bullet's own ray walk cannot shorten the ray as
// hits come in, and its contact test builds a collision algorithm per candidate; for a city of boxes both
// cost several times what a nearest-first walk with exact box and sphere tests does.
class BroadphaseWalk {
  public:
    explicit BroadphaseWalk(btDbvtBroadphase& broadphase) : broadphase_(broadphase) {}
    btDbvtBroadphase& broadphase() const { return broadphase_; }

    // Slab test of a ray (origin, 1/direction) against a box; entry distance or +inf.
    static float RayEnters(const btVector3& lo, const btVector3& hi, const btVector3& origin,
                           const btVector3& inverse, float maxDistance) {
        float enter = 0, leave = maxDistance;
        for (int a = 0; a < 3; ++a) {
            float t0 = (lo[a] - origin[a]) * inverse[a];
            float t1 = (hi[a] - origin[a]) * inverse[a];
            if (t0 > t1) std::swap(t0, t1);
            if (std::isnan(t0) || std::isnan(t1)) continue;  // parallel and on the slab's edge
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            if (enter > leave) return INFINITY;
        }
        return enter;
    }

    // Calls leaf(object, entry) nearest box first; leaf returns the new maximum distance.
    template <class Leaf>
    void Ray(const btVector3& origin, const btVector3& direction, float maxDistance, Leaf&& leaf) {
        const btVector3 inverse(1 / direction.x(), 1 / direction.y(), 1 / direction.z());
        float best = maxDistance;
        for (btDbvt& tree : broadphase_.m_sets) {
            if (!tree.m_root) continue;
            stack_.clear();
            stack_.push_back({tree.m_root, 0});
            while (!stack_.empty()) {
                auto [node, enter] = stack_.back();
                stack_.pop_back();
                if (enter > best) continue;
                if (node->isleaf()) {
                    auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
                    best = leaf(static_cast<const btCollisionObject*>(proxy->m_clientObject), best);
                    continue;
                }
                const float e0 = Enter(node->childs[0], origin, inverse, best);
                const float e1 = Enter(node->childs[1], origin, inverse, best);
                // The nearer child is popped first.
                if (e0 <= e1) {
                    if (e1 <= best) stack_.push_back({node->childs[1], e1});
                    if (e0 <= best) stack_.push_back({node->childs[0], e0});
                } else {
                    if (e0 <= best) stack_.push_back({node->childs[0], e0});
                    if (e1 <= best) stack_.push_back({node->childs[1], e1});
                }
            }
        }
    }

    // Calls leaf(object) for every proxy whose box touches [lo, hi].
    template <class Leaf>
    void Box(const btVector3& lo, const btVector3& hi, Leaf&& leaf) {
        for (btDbvt& tree : broadphase_.m_sets) {
            if (!tree.m_root) continue;
            nodes_.clear();
            nodes_.push_back(tree.m_root);
            while (!nodes_.empty()) {
                const btDbvtNode* node = nodes_.back();
                nodes_.pop_back();
                const btVector3& a = node->volume.Mins();
                const btVector3& b = node->volume.Maxs();
                if (a.x() > hi.x() || a.y() > hi.y() || a.z() > hi.z() || b.x() < lo.x() || b.y() < lo.y() ||
                    b.z() < lo.z()) {
                    continue;
                }
                if (node->isleaf()) {
                    leaf(static_cast<const btCollisionObject*>(
                        static_cast<btBroadphaseProxy*>(node->data)->m_clientObject));
                } else {
                    nodes_.push_back(node->childs[0]);
                    nodes_.push_back(node->childs[1]);
                }
            }
        }
    }

  private:
    static float Enter(const btDbvtNode* n, const btVector3& origin, const btVector3& inverse, float best) {
        return RayEnters(n->volume.Mins(), n->volume.Maxs(), origin, inverse, best);
    }
    struct Item {
        const btDbvtNode* node;
        float enter;
    };
    btDbvtBroadphase& broadphase_;
    std::vector<Item> stack_;
    std::vector<const btDbvtNode*> nodes_;
};

}  // namespace platform
