#pragma once

#include "platform/math/types.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/engine_service.h"
#include "platform/scene/layer_mask.h"

#include <memory>
#include <utility>
#include <vector>

class btActionInterface;
class btCollisionObject;
class btDbvtBroadphase;
class btCollisionShape;
class btConvexShape;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btTransform;
class btVector3;

namespace platform {

class BroadphaseWalk;
class CharacterController;
class Collider;
class ContactTracker;
class Engine;
class GameObject;
class Joint;
class LayerTable;
struct KinematicGroup;
class Rigidbody;
struct BulletParts;

// The physics world of an engine (Bullet). Colliders, bodies and joints register themselves while they are
// enabled on active objects; the world follows the scene:
// - before each fixed step it picks up new parents, changed settings and moved transforms (static and
//   kinematic colliders, capsule movers, teleported dynamic bodies);
// - it steps once per fixed step (after the behaviours' FixedUpdate) with the engine's 0.02 s;
// - it writes dynamic bodies back into their transforms, then delivers notifications (ContactTracker).
// Deactivated, disabled or destroyed colliders leave at once and never get leave notifications.
class PhysicsWorld : public EngineService {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void RunPhase(FramePhase phase, double dt) override;

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g) { gravity_ = g; }
    const LayerTable& layers() const { return layers_; }

    // One physics step of `dt` seconds with notifications (the fixed-step phase calls it).
    void Step(float dt);
    // Brings Bullet in line with the scene now (structure and transforms). Queries do it when needed.
    void SyncTransforms();

    // Queries; trigger volumes are never seen. Directions need not be unit length.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 LayerMask mask);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       LayerMask mask);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                    float maxDistance, LayerMask mask);
    // Every collider touching the sphere, in registration order, once each.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask);
    bool CheckSphere(const Vector3& center, float radius, LayerMask mask);
    // Whether one collider's shape, placed as its transform says now, touches the sphere (see Collider).
    bool ColliderTouchesSphere(const Collider& c, const Vector3& center, float radius);
    // Fixed steps taken so far: simulated bodies move, and write their transforms, only at a step.
    uint64_t stepCount() const { return stepCount_; }
    // Times a body or collider already in Bullet's world had to leave it and come back to take a change
    // (its shapes, trigger flag or layer). Each one drops its contacts and reconnects its joints, so a steady
    // scene (walking, driving, resting) keeps this still; moves, mass, kinematic flag, axis locks and
    // friction are taken in place and do not count.
    uint64_t rebuildCount() const { return rebuilds_; }
    // Bodies in the world, and how many of them sleep.
    size_t bodyCount() const { return bodies_.size(); }
    size_t sleepingBodyCount() const;
    // Kinematic groups standing in for trees of kinematic bodies (an animated character's bones).
    size_t groupCount() const { return groups_.size(); }

    // Engine-internal
    // ----------------------------------------------------------------------------------------
    struct SweepHit {
        float fraction = 1;
        Vector3 normal{0, 0, 0};
        Vector3 point{0, 0, 0};
        Collider* collider = nullptr;
    };
    // The capsule mover's sweep against what it collides with (solid, layer matrix, not itself).
    SweepHit SweepMover(const CharacterController& mover, const btConvexShape& shape, const btTransform& from,
                        const btTransform& to);
    // Overlaps of the mover's capsule at its current placement, deepest push-out first (for de-penetration).
    bool MoverPenetration(const CharacterController& mover, Vector3& pushOut);
    void MoverMoved(CharacterController& mover);

    // A collider with an object of its own was moved (its transform or an ancestor's): the next sync
    // places it.
    void QueueMoved(Collider& c);
    // A collider's settings, ancestry, world scale or layer changed: the next refresh looks at it again.
    void QueueChanged(Collider& c);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    // Applies a body's changed settings now (mass, kinematic, constraints).
    void SyncBody(Rigidbody& b);

    // A Bullet action that pushes one body (a car's wheels), run inside every step. It holds the body's
    // Bullet object, so the world drops it before that object leaves (the body is disabled or destroyed);
    // the owner sees HasAction false and adds a new one on the body's new object.
    void AddAction(Rigidbody& body, btActionInterface& action);
    void RemoveAction(btActionInterface& action);
    bool HasAction(const btActionInterface& action) const;
    // The body's Bullet object while it is in the world, else nullptr.
    btRigidBody* BulletBody(const Rigidbody& b) const;
    // Wakes the sleeping bodies whose bounds meet `object`'s as the broadphase has them (it is about to
    // leave, or be moved away), so a stack resting on it falls.
    void WakeAround(const btCollisionObject& object);

    btTransform ColliderWorldTransform(const Collider& c) const;
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    btDiscreteDynamicsWorld& bullet();
    Engine& engine() { return engine_; }

  private:
    void RefreshStructure();
    void RefreshBodies();
    // Out of the world; `keep` holds on to the constraint for the same two bodies' next time together.
    void DisconnectJoint(Joint& j, bool keep = false);
    void RefreshForQuery();
    void Resolve(Collider& c);
    // Re-resolves the registered colliders at and below `o` (a body or mover came or went there).
    void ResolveSubtree(GameObject& o);
    void Detach(Collider& c);
    static bool BodyAboutToStart(const Collider& c);
    static bool Leaving(const Rigidbody& b);
    void BuildColliderShape(Collider& c);
    void CreateOwnObject(Collider& c);
    void RemoveOwnObject(Collider& c);
    void UpdateTag(Collider& c);
    void ApplyFriction(Collider& c);
    void RebuildBody(Rigidbody& b);
    bool SwitchBodyInPlace(Rigidbody& b);
    struct BodyStart;
    BodyStart StartOf(const Rigidbody& b) const;
    void ApplyBodySettings(Rigidbody& b, const BodyStart& start);
    void RemoveJointsOf(Rigidbody& b, bool keep = false);
    static void SetRollingFriction(Rigidbody& b);
    void RemoveActionsOf(const Rigidbody& b);
    void RefreshJoints();
    static btTransform PoseOf(const Rigidbody& b);
    void SyncFromTransforms();
    void SyncColliders();
    void SyncBodies();
    void PrepareBodies(float dt);
    void SweepFastBodies(float dt);
    void CollectJointedGroup(Rigidbody& first);
    float SweepFastBody(Rigidbody& b, float dt);
    void AdvanceGroup(float fraction, float dt);
    void WriteBackBodies();
    void ShowInterpolated();
    void RestoreSimulatedPoses();
    const std::vector<Rigidbody*>& BodiesByDepth();
    std::vector<std::pair<int, Rigidbody*>> depthOrder_;
    std::vector<Rigidbody*> byDepth_;
    std::vector<Collider*> subtreeScratch_;
    std::vector<std::pair<Collider*, float>> sweptTriggers_;  // fast-body sweeps, reused
    struct SweptCrossing {
        Collider* trigger;
        Collider* other;
        float fraction;  // of the body's move this step
    };
    std::vector<SweptCrossing> sweptCrossed_;
    std::vector<Rigidbody*> sweepGroup_;  // the bodies joined by joints to the one being swept, reused
    bool StructureDirty() const;
    // Kinematic groups (physics_groups.cpp).
    static Rigidbody* BodyAbove(const Rigidbody& b);
    void QueueRegroup(Rigidbody& b);
    bool JoinsGroupAbove(const Rigidbody& b) const;
    bool Groupable(const Rigidbody& b) const;
    void BreakGroup(KinematicGroup& g);
    void RefreshGroups();
    void GroupTree(Rigidbody& top);
    void FormGroup(const std::vector<Rigidbody*>& members);
    void SyncGroups();
    std::vector<std::unique_ptr<KinematicGroup>> groups_;
    std::vector<Rigidbody*> regroupPending_;  // bodies whose grouping may have changed
    std::vector<Rigidbody*> changedScratch_;  // bodies to rebuild, found by one refresh's scan
    bool grouping_ = false;

    Engine& engine_;
    LayerTable& layers_;
    Vector3 gravity_{0, -9.81f, 0};
    // The hot queries reuse one walk's scratch (and CheckSphere one result list), so a steady frame of ray
    // casts and ground probes allocates nothing; a query made from inside another gets a walk of its own.
    class WalkLease;
    void OverlapInto(const Vector3& center, float radius, LayerMask mask, std::vector<Collider*>& found);
    std::unique_ptr<BroadphaseWalk> walk_;
    bool walkBusy_ = false;
    std::vector<Collider*> overlapScratch_;
    std::vector<float> shapeKeyScratch_;
    std::unique_ptr<BulletParts> bt_;
    std::unique_ptr<ContactTracker> contacts_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> moved_;    // queued by QueueMoved; emptied slots hold nullptr
    std::vector<Collider*> changed_;  // queued by QueueChanged, the same way
    std::vector<Rigidbody*> bodies_;
    std::vector<Joint*> joints_;
    struct BodyAction {
        const Rigidbody* body;
        btActionInterface* action;
    };
    std::vector<BodyAction> actions_;
    uint64_t nextColliderId_ = 1;
    uint64_t nextBodyId_ = 1;
    bool attachmentsDirty_ = false;
    bool anyDirty_ = false;
    bool jointsPending_ = false;  // a body was rebuilt or a joint added: connect joints at the next refresh
    bool stepping_ = false;
    double simulatedTime_ = 0;
    uint64_t stepCount_ = 0;
    uint64_t rebuilds_ = 0;
};

}  // namespace platform
