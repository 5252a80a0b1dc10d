// Kinematic groups: one Bullet object standing in for a tree of kinematic bodies (see kinematic_group.h).
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_parts.h"
#include "platform/physics/collider.h"
#include "platform/physics/kinematic_group.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

#include <algorithm>

namespace platform {
namespace {

// Room for the top body to move between the step that placed the object and a query later in the frame.
constexpr float kBoundsMargin = 0.25f;  // metres

// A compound whose bounds are the reach of its bones, set once, rather than the box round their current
// places (which would have to follow every bone at every step).
class GroupShape : public btCompoundShape {
  public:
    GroupShape() : btCompoundShape(false, 0) {}
    void SetReach(float reach) {
        m_localAabbMin = btVector3(-reach, -reach, -reach);
        m_localAabbMax = btVector3(reach, reach, reach);
    }
    void recalculateLocalAabb() override {}
};

// How far from the top body's origin any part of the collider can get: the distances from each object to
// its parent along the way (fixed while only turns change) plus the shape's own extent round its object.
float ReachOf(const Collider& c, const btCollisionShape& shape, const GameObject& top,
              const btTransform& placed) {
    float reach = 0;
    for (const GameObject* o = &c.gameObject(); o && o != &top && o->parent(); o = o->parent())
        reach += glm::length(o->transform().position() - o->parent()->transform().position());
    btVector3 centre;
    btScalar radius;
    shape.getBoundingSphere(centre, radius);
    const Vector3 shapeOrigin = FromBt(placed.getOrigin()) - c.transform().position();
    return reach + glm::length(shapeOrigin) + centre.length() + radius;
}

}  // namespace

void FreshenGroup(const CollisionTag* tag) {
    if (tag && tag->group) tag->group->Freshen();
}

void KinematicGroup::Freshen() {
    if (!stale) return;
    stale = false;
    const btTransform toTop = object->getWorldTransform().inverse();
    for (size_t i = 0; i < children.size(); ++i) {
        compound->updateChildTransform(static_cast<int>(i),
                                       toTop * world->ColliderWorldTransform(*children[i]), false);
    }
}

Rigidbody* PhysicsWorld::BodyAbove(const Rigidbody& b) {
    for (GameObject* o = b.gameObject().parent(); o; o = o->parent()) {
        if (auto* above = o->GetComponent<Rigidbody>(); above && above->registered_) return above;
    }
    return nullptr;
}

KinematicGroup::KinematicGroup() = default;
KinematicGroup::~KinematicGroup() = default;

void PhysicsWorld::QueueRegroup(Rigidbody& b) {
    if (b.regroupQueued_ || grouping_) return;
    b.regroupQueued_ = true;
    regroupPending_.push_back(&b);
    anyDirty_ = true;
}

// A body that may stand in a group: kinematic as applied, built, and pushed by no action of its own.
bool PhysicsWorld::Groupable(const Rigidbody& b) const {
    if (!b.registered_ || !b.rb_ || b.structureDirty_ || !b.isKinematic || !b.appliedKinematic_) return false;
    if (b.tag_->layer != b.gameObject().layer()) return false;
    return std::none_of(actions_.begin(), actions_.end(), [&](const BodyAction& a) { return a.body == &b; });
}

void PhysicsWorld::BreakGroup(KinematicGroup& g) {
    WakeAround(*g.object);
    bt_->world->removeRigidBody(g.object.get());
    for (Rigidbody* m : g.members) {
        m->group_ = nullptr;
        if (m->registered_) QueueRegroup(*m);
    }
    const size_t index = g.listIndex;
    groups_[index] = std::move(groups_.back());
    groups_[index]->listIndex = index;
    groups_.pop_back();  // frees g, its object and compound (no Bullet object points at them any more)
}

// Groups the bodies whose grouping may have changed; bodies left alone go back into the world by themselves.
void PhysicsWorld::RefreshGroups() {
    if (regroupPending_.empty()) return;
    std::vector<Rigidbody*> pending;
    pending.swap(regroupPending_);
    std::vector<Rigidbody*> tops;
    for (Rigidbody* b : pending) {
        b->regroupQueued_ = false;
        // A body that went dynamic (a ragdoll's bone) and is back in the world has nothing to group.
        if (!b->registered_ || (!b->isKinematic && b->inWorld_)) continue;
        Rigidbody* top = b;
        for (Rigidbody* above = BodyAbove(*b); above; above = BodyAbove(*above)) top = above;
        if (std::find(tops.begin(), tops.end(), top) == tops.end()) tops.push_back(top);
    }
    // The trees' own regrouping queues nothing more.
    grouping_ = true;
    for (Rigidbody* top : tops) GroupTree(*top);
    grouping_ = false;
    pending.clear();
    if (regroupPending_.empty()) regroupPending_.swap(pending);  // keeps the storage
}

// Re-forms the groups of the body tree under `top`: each kinematic body joins the group of the body above
// it when that one is kinematic on the same layer too, else it heads a group of its own.
void PhysicsWorld::GroupTree(Rigidbody& top) {
    std::vector<Rigidbody*> tree;
    top.gameObject().GetComponentsInChildren(tree);  // parents before their children
    std::erase_if(tree, [](const Rigidbody* b) { return !b->registered_; });
    for (Rigidbody* b : tree) {
        if (b->group_) BreakGroup(*b->group_);
    }
    // Each body's group head, found parents first.
    std::vector<std::pair<Rigidbody*, Rigidbody*>> heads;
    for (Rigidbody* b : tree) {
        if (!Groupable(*b)) continue;
        Rigidbody* head = b;
        if (Rigidbody* above = BodyAbove(*b);
            above && above->gameObject().layer() == b->gameObject().layer()) {
            for (const auto& [body, itsHead] : heads) {
                if (body == above) head = itsHead;
            }
        }
        heads.emplace_back(b, head);
    }
    std::vector<Rigidbody*> members;
    for (size_t i = 0; i < heads.size(); ++i) {
        if (heads[i].second != heads[i].first) continue;
        members.clear();
        size_t shapes = 0;
        for (const auto& [body, head] : heads) {
            if (head != heads[i].first) continue;
            members.push_back(body);
            shapes += body->solid_.size();
        }
        if (members.size() >= 2 && shapes > 0) FormGroup(members);
    }
    for (Rigidbody* b : tree) {
        if (!b->group_ && !b->inWorld_) RebuildBody(*b);
    }
}

void PhysicsWorld::FormGroup(const std::vector<Rigidbody*>& members) {
    auto owned = std::make_unique<KinematicGroup>();
    KinematicGroup& g = *owned;
    g.listIndex = groups_.size();
    groups_.push_back(std::move(owned));
    g.members = members;
    Rigidbody& top = g.top();
    top.writtenPosition_ = top.transform().position();
    top.writtenRotation_ = top.transform().rotation();
    const btTransform pose = ToBt(top.writtenPosition_, top.writtenRotation_);
    const btTransform toTop = pose.inverse();
    auto shape = std::make_unique<GroupShape>();
    GroupShape& compound = *shape;
    g.compound = std::move(shape);
    g.world = this;
    g.stale = false;
    float reach = 0;
    for (Rigidbody* m : members) {
        if (m->inWorld_) {
            RemoveJointsOf(*m, true);  // kept for the next time the ragdoll switches on
            bt_->world->removeRigidBody(m->rb_.get());
            m->inWorld_ = false;
        }
        m->group_ = &g;
        for (Collider* c : m->solid_) {
            const btTransform placed = ColliderWorldTransform(*c);
            compound.addChildShape(toTop * placed, c->shape_.get());
            g.children.push_back(c);
            reach = std::max(reach, ReachOf(*c, *c->shape_, top.gameObject(), placed));
        }
    }
    compound.SetReach(reach + kBoundsMargin);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, g.compound.get(), btVector3(0, 0, 0));
    g.object = std::make_unique<btRigidBody>(info);
    btRigidBody& o = *g.object;
    o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    o.setFriction(g.children.front()->friction());
    o.setRestitution(0);
    g.tag.group = &g;
    g.tag.mover = &g;
    g.tag.layer = top.gameObject().layer();
    o.setUserPointer(&g.tag);
    bt_->world->addRigidBody(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    o.forceActivationState(ACTIVE_TAG);
    o.setDeactivationTime(0);
}

// Before a step: each group's object follows its top body (Bullet takes the character's motion from it as
// its velocity) and the bones are marked for placing when next looked at. A group whose top body stands
// still may fall asleep with it.
void PhysicsWorld::SyncGroups() {
    for (const auto& owned : groups_) {
        KinematicGroup& g = *owned;
        g.stale = true;
        Rigidbody& top = g.top();
        const Transform& t = top.transform();
        const Vector3 p = t.position();
        const Quaternion q = t.rotation();
        if (p == top.writtenPosition_ && q == top.writtenRotation_) continue;
        top.writtenPosition_ = p;
        top.writtenRotation_ = q;
        g.object->setWorldTransform(ToBt(p, q));
        g.object->activate(true);
    }
}

}  // namespace platform
