// Registration of colliders, bodies and joints, and keeping Bullet's objects in line with the scene's
// structure (parents, settings). Stepping is in physics_step.cpp, queries in physics_queries.cpp.
#include "platform/physics/physics_world.h"

#include "platform/log/log.h"
#include "platform/physics/broadphase_walk.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_parts.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/joint.h"
#include "platform/physics/kinematic_group.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {
namespace {

// Pairs with a trigger never reach Bullet's narrowphase: the contact pass tests them itself, shape by shape.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = TagOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    const auto* b = TagOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    if (!a || !b || a->trigger || b->trigger) return;
    FreshenGroup(a);
    FreshenGroup(b);
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Everything a collider's Bullet shape and placement in the world's structure are built from. Friction is
// not here: it is taken in place.
void ShapeKeyOf(const Collider& c, std::vector<float>& key) {
    key.clear();
    c.AppendShapeKey(key);
    const Vector3 scale = c.transform().lossyScale();
    key.insert(key.end(),
               {scale.x, scale.y, scale.z, c.isTrigger() ? 1.0f : 0.0f, static_cast<float>(c.layer())});
}

// The world scale is derived from the object's matrix, which a turning object recomputes every frame: it
// wanders by a few float steps (1.0000002, 0.9999995) without anything having changed. Only a change past
// that noise is a new shape.
bool SameShapeKey(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const float tolerance = 1e-5f * std::max({1.0f, std::abs(a[i]), std::abs(b[i])});
        if (!(std::abs(a[i] - b[i]) <= tolerance)) return false;
    }
    return true;
}

// Whether `c` moves with a body or capsule mover strictly below `o`: a body or mover coming or going at `o`
// changes nothing for it (a character's bones each keep their own body while the hips' body goes).
bool CarriedBelow(const Collider& c, const GameObject& o) {
    const GameObject* carrier = c.carrierObject();
    if (!carrier) return false;
    for (const GameObject* p = &c.gameObject(); p && p != &o; p = p->parent()) {
        if (p == carrier) return true;
    }
    return false;
}

// The collider's own part of its shape key (`fields`, from AppendShapeKey) and its trigger flag against the
// stored key (fields, then scale x, y, z, trigger, layer).
bool SameSettings(const std::vector<float>& fields, bool trigger, const std::vector<float>& stored) {
    if (stored.size() != fields.size() + 5) return false;
    for (size_t i = 0; i < fields.size(); ++i) {
        const float tolerance = 1e-5f * std::max({1.0f, std::abs(fields[i]), std::abs(stored[i])});
        if (!(std::abs(fields[i] - stored[i]) <= tolerance)) return false;
    }
    return stored[fields.size() + 3] == (trigger ? 1.0f : 0.0f);
}

size_t AncestryKey(const GameObject& o) {
    size_t key = 0;
    for (const GameObject* p = &o; p; p = p->parent()) {
        key = key * 1000003u ^ std::hash<const void*>()(p);
    }
    return key;
}

}  // namespace

BulletParts::BulletParts(const LayerTable& layers) : filter(layers) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    dispatcher->setNearCallback(&NearCallback);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<IslandSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    world->getPairCache()->setOverlapFilterCallback(&filter);
    // Gravity and drag are applied by us before each step (so the drag formula is exact).
    world->setGravity(btVector3(0, 0, 0));
    world->setForceUpdateAllAabbs(false);
    // Contacts settle with Bullet's usual ten iterations; islands with joints get more (IslandSolver), so
    // only a ragdoll pays for them. Islands are solved one by one for that, not batched together.
    world->getSolverInfo().m_numIterations = 10;
    world->getSolverInfo().m_minimumSolverBatchSize = 1;
}

BulletParts::~BulletParts() {
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      layers_(engine.Service<LayerTable>()),
      bt_(std::make_unique<BulletParts>(layers_)),
      contacts_(std::make_unique<ContactTracker>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    // Objects are gone before services; anything still here was never torn down (detached tests).
    for (const BodyAction& a : actions_) bt_->world->removeAction(a.action);
    actions_.clear();
    for (Joint* j : std::vector<Joint*>(joints_)) RemoveJoint(*j);
    for (Collider* c : std::vector<Collider*>(colliders_)) RemoveCollider(*c);
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) RemoveBody(*b);
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() {
    return *bt_->world;
}

// --- colliders ---------------------------------------------------------------------------------------------

// A body on `c`'s object or above it that is starting up in the same activation (enabled on an active object,
// its OnEnable still to come): a pooled bullet's collider is enabled just before its body.
bool PhysicsWorld::BodyAboutToStart(const Collider& c) {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
        if (const Rigidbody* b = o->GetComponent<Rigidbody>())
            return !b->registered_ && b->enabled() && !b->isActiveAndEnabled() && o->activeInHierarchy();
        if (o->GetComponent<CharacterController>()) return false;
    }
    return false;
}

// A registered body whose OnDisable is on its way: its object is being deactivated or the body switched off.
bool PhysicsWorld::Leaving(const Rigidbody& b) {
    return !b.enabled() || !b.gameObject().activeInHierarchy();
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.registered_) return;
    if (c.id_ == 0) c.id_ = nextColliderId_++;
    c.registered_ = true;
    c.listIndex_ = colliders_.size();
    colliders_.push_back(&c);
    c.gameObject().AddChangeListener(c);
    if (!c.tag_) c.tag_ = std::make_unique<CollisionTag>();
    std::vector<std::string> errors;
    if (!c.Validate(errors)) {
        for (const std::string& e : errors) Log::Error("{}", e);
    }
    if (!c.isMover() && BodyAboutToStart(c)) {
        // The body takes this collider in when it registers, a moment later. Put in as an object of its own
        // now, it would leave again at once, and a Bullet object leaving walks every broadphase pair. Should
        // the body not come after all, the next refresh puts the collider in as it finds it.
        c.ancestryKey_ = 0;
        c.structureNoted_ = true;
        QueueChanged(c);
        attachmentsDirty_ = true;
        return;
    }
    Resolve(c);
    if (c.isMover()) ResolveSubtree(c.gameObject());  // colliders below it now move with it
}

void PhysicsWorld::QueueMoved(Collider& c) {
    // Only an object of its own is placed from the transform; a body's compound child moves with the body.
    if (!c.object_ || c.movedSlot_ != Collider::kNotQueued) return;
    c.movedSlot_ = moved_.size();
    moved_.push_back(&c);
}

void PhysicsWorld::QueueChanged(Collider& c) {
    if (c.changedSlot_ != Collider::kNotQueued) return;
    c.changedSlot_ = changed_.size();
    changed_.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (!c.registered_) return;
    contacts_->Forget(c);
    Detach(c);
    c.shape_.reset();
    c.registered_ = false;
    c.gameObject().RemoveChangeListener(c);
    if (c.movedSlot_ != Collider::kNotQueued) moved_[c.movedSlot_] = nullptr;
    if (c.changedSlot_ != Collider::kNotQueued) changed_[c.changedSlot_] = nullptr;
    c.movedSlot_ = Collider::kNotQueued;
    c.changedSlot_ = Collider::kNotQueued;
    c.structureNoted_ = false;
    if (c.listIndex_ < colliders_.size() && colliders_[c.listIndex_] == &c) {
        colliders_[c.listIndex_] = colliders_.back();
        colliders_[c.listIndex_]->listIndex_ = c.listIndex_;
        colliders_.pop_back();
    }
    if (c.isMover()) ResolveSubtree(c.gameObject());
    anyDirty_ = true;
}

// Finds what the collider moves with and puts it into Bullet: as a child of its body's compound (solid
// colliders of a body) or as an object of its own.
void PhysicsWorld::Resolve(Collider& c) {
    if (c.object_ || c.body_) ++rebuilds_;
    Detach(c);
    c.ancestryKey_ = AncestryKey(c.gameObject());
    ShapeKeyOf(c, c.shapeKey_);
    c.appliedFriction_ = c.friction();
    const Vector3 scale = c.transform().lossyScale();
    c.body_ = nullptr;
    c.mover_ = c.isMover() ? &c : nullptr;
    c.carrier_ = c.isMover() ? &c.gameObject() : nullptr;
    if (!c.isMover()) {
        for (GameObject* o = &c.gameObject(); o; o = o->parent()) {
            if (auto* b = o->GetComponent<Rigidbody>(); b && b->registered_) {
                c.body_ = b;
                c.mover_ = b;
                c.carrier_ = o;
                break;
            }
            if (auto* m = o->GetComponent<CharacterController>(); m && m->registered_) {
                c.mover_ = m;
                c.carrier_ = o;
                break;
            }
        }
    }
    c.shape_ = c.BuildShape(scale);
    if (!c.shape_) return;  // reported by Validate; the collider stays out of the world
    if (c.body_ && !c.isTrigger()) {
        if (dynamic_cast<MeshCollider*>(&c)) {
            Log::Error("{}: MeshCollider under the Rigidbody of {} is static only; left out of the body",
                       c.gameObject().Path(), c.body_->gameObject().Path());
            c.shape_.reset();
            return;
        }
        c.body_->solid_.push_back(&c);
        c.body_->structureDirty_ = true;
        anyDirty_ = true;
        return;
    }
    CreateOwnObject(c);
}

void PhysicsWorld::ResolveSubtree(GameObject& o) {
    // Borrows the member list (a nested call gets a fresh one) so pooled bodies coming and going allocate
    // nothing here.
    std::vector<Collider*> below;
    below.swap(subtreeScratch_);
    below.clear();
    o.GetComponentsInChildren(below, true);
    for (Collider* c : below) {
        if (c->registered_ && !c->isMover() && !CarriedBelow(*c, o)) Resolve(*c);
    }
    below.clear();
    if (below.capacity() > subtreeScratch_.capacity()) subtreeScratch_.swap(below);
}

void PhysicsWorld::Detach(Collider& c) {
    RemoveOwnObject(c);
    if (c.body_) {
        auto& solid = c.body_->solid_;
        if (auto it = std::find(solid.begin(), solid.end(), &c); it != solid.end()) {
            solid.erase(it);
            // The body's compound (or the body itself, when this was its one shape) still points at this
            // shape: rebuild it now, before the shape can go. Taking the settings in place would keep the
            // pointer, and Bullet's next bounds update would call into a freed shape.
            c.body_->structureDirty_ = true;
            if (c.body_->group_) BreakGroup(*c.body_->group_);
            if (c.body_->inWorld_) {
                if (Leaving(*c.body_)) {
                    // Its object is being deactivated (a bullet back in its pool) and the body's own
                    // OnDisable follows: out of the world now, rather than rebuilt only to leave.
                    RemoveJointsOf(*c.body_);
                    WakeAround(*c.body_->rb_);
                    bt_->world->removeRigidBody(c.body_->rb_.get());
                    c.body_->inWorld_ = false;
                } else {
                    RebuildBody(*c.body_);
                }
            }
        }
        c.body_ = nullptr;
    }
    c.childIndex_ = -1;
}

void PhysicsWorld::UpdateTag(Collider& c) {
    CollisionTag& t = *c.tag_;
    t.collider = &c;
    t.body = nullptr;
    t.mover = c.mover_;
    t.layer = c.layer();
    t.trigger = c.isTrigger();
    t.dynamic = false;
    t.empty = false;
}

void PhysicsWorld::CreateOwnObject(Collider& c) {
    UpdateTag(c);
    c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(c.tag_.get());
    o.setFriction(c.friction());
    o.setWorldTransform(ColliderWorldTransform(c));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    int flags = 0;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c.mover_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    o.setCollisionFlags(flags);
    c.syncedWorld_ = c.transform().localToWorld();
    bt_->world->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Static objects sleep so their bounds are not recomputed every step; we update them when they move.
    o.forceActivationState(c.mover_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsWorld::RemoveOwnObject(Collider& c) {
    if (!c.object_) return;
    WakeAround(*c.object_);
    bt_->world->removeCollisionObject(c.object_.get());
    c.object_.reset();
}

void PhysicsWorld::ApplyFriction(Collider& c) {
    c.appliedFriction_ = c.friction();
    if (c.object_) c.object_->setFriction(c.friction());
    // A body takes the friction of its first solid collider.
    if (c.body_ && c.body_->rb_ && !c.body_->solid_.empty() && c.body_->solid_.front() == &c)
        c.body_->rb_->setFriction(c.friction());
}

void PhysicsWorld::WakeAround(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (btRigidBody* rb = btRigidBody::upcast(o);
                rb && !rb->isStaticOrKinematicObject() && !rb->isActive())
                rb->activate(true);
            return true;
        }
    } waker;
    // A resting body's bounds sit a contact margin off the surface it lies on.
    const btVector3 reach(0.1f, 0.1f, 0.1f);
    bt_->broadphase->aabbTest(proxy->m_aabbMin - reach, proxy->m_aabbMax + reach, waker);
}

size_t PhysicsWorld::sleepingBodyCount() const {
    return static_cast<size_t>(
        std::count_if(bodies_.begin(), bodies_.end(), [](const Rigidbody* b) { return b->IsSleeping(); }));
}

btTransform PhysicsWorld::ColliderWorldTransform(const Collider& c) const {
    const Transform& t = c.transform();
    const Quaternion r = t.rotation();
    const Vector3 p = t.position() + r * (c.ShapeCenter() * t.lossyScale());
    // The capsule mover stands upright whatever way its object faces.
    return ToBt(p, c.isMover() ? Quaternion(1, 0, 0, 0) : r);
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    const CollisionTag* tag = TagOf(object);
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (tag->group) return tag->group->ColliderAt(childIndex);
    if (tag->body && !tag->empty) {
        const auto& solid = tag->body->solid_;
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < solid.size()) return solid[childIndex];
        if (solid.size() == 1) return solid[0];
    }
    return nullptr;
}

bool PhysicsWorld::StructureDirty() const {
    return anyDirty_ || attachmentsDirty_;
}

// Picks up reparenting, changed settings and bodies in need of a rebuild.
void PhysicsWorld::RefreshStructure() {
    // Only the colliders told of a change are looked at (QueueChanged): those whose ancestry, world scale or
    // layer changed re-read them, the others compare their own settings. They are taken in the order of the
    // collider list, as a walk over every collider would, because the order in which Bullet objects are
    // rebuilt is the order of the broadphase's pairs.
    attachmentsDirty_ = false;
    std::erase(changed_, nullptr);
    std::sort(changed_.begin(), changed_.end(),
              [](const Collider* a, const Collider* b) { return a->listIndex_ < b->listIndex_; });
    std::vector<float>& key = shapeKeyScratch_;  // kept between steps: the check allocates nothing
    for (size_t i = 0; i < changed_.size(); ++i) {
        Collider& c = *changed_[i];
        c.changedSlot_ = Collider::kNotQueued;
        const bool hierarchy = c.structureNoted_;
        c.structureNoted_ = false;
        bool changed = hierarchy && c.ancestryKey_ != AncestryKey(c.gameObject());
        if (!changed && hierarchy) {
            ShapeKeyOf(c, key);
            changed = !SameShapeKey(key, c.shapeKey_);
        } else if (!changed) {
            key.clear();
            c.AppendShapeKey(key);
            changed = !SameSettings(key, c.isTrigger(), c.shapeKey_);
        }
        if (changed) {
            Resolve(c);
        } else if (c.friction() != c.appliedFriction_) {
            ApplyFriction(c);
        }
    }
    changed_.clear();
    jointsPending_ = true;  // every step looks at every joint: connected bodies may have come or gone
    RefreshBodies();
    anyDirty_ = false;
}

void PhysicsWorld::RefreshBodies() {
    // Bodies are rebuilt after the scan, so every group that breaks up (a crowd's ragdolls switching on) has
    // left the world before any body enters it: taking a Bullet object out walks every broadphase pair, and
    // the bodies entering first would bring thousands.
    std::vector<Rigidbody*>& changed = changedScratch_;
    changed.clear();
    for (Rigidbody* b : bodies_) {
        const bool settings = b->appliedMass_ != b->mass || b->appliedKinematic_ != b->isKinematic ||
                              b->appliedConstraints_ != b->constraints ||
                              (b->structureNoted_ && b->tag_->layer != b->gameObject().layer());
        b->structureNoted_ = false;
        if (b->group_) {
            if (b->structureDirty_ || settings) {
                BreakGroup(*b->group_);
                changed.push_back(b);
            }
            continue;
        }
        // Left out of the world to be grouped again (its group broke up): the regrouping decides.
        if (!b->inWorld_ && b->regroupQueued_ && b->rb_ && !b->structureDirty_ && !settings) continue;
        if (b->structureDirty_ || settings || !b->inWorld_) changed.push_back(b);
    }
    for (Rigidbody* b : changed) {
        if (b->registered_) RebuildBody(*b);
    }
    changed.clear();
    RefreshGroups();
    if (jointsPending_) RefreshJoints();
}

// Queries between steps see bodies as they are now (a ragdoll switched on, a body added) without the full
// scan of every collider's settings, which the next step does; many queries in one frame stay cheap.
void PhysicsWorld::RefreshForQuery() {
    if (attachmentsDirty_) {
        RefreshStructure();
        return;
    }
    RefreshBodies();
}

void PhysicsWorld::SyncTransforms() {
    RefreshStructure();
    SyncFromTransforms();
}

}  // namespace platform
