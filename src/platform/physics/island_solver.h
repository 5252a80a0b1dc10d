#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <algorithm>

namespace platform {

// Bullet's sequential impulse solver, run island by island with more iterations where an island holds joints.
// Loose bodies settle with the world's iterations; a ragdoll hitting the ground stretched its joints visibly
// with them, and giving only its joints more iterations (Bullet's per-constraint override) let the joints
// pull the bones into the ground after the contacts' iterations ran out, so the whole island gets more.
class IslandSolver : public btSequentialImpulseConstraintSolver {
  public:
    static constexpr int kJointedIterations = 20;

    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override {
        if (numConstraints == 0 || info.m_numIterations >= kJointedIterations) {
            return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds,
                                                                   constraints, numConstraints, info,
                                                                   debugDrawer, dispatcher);
        }
        btContactSolverInfo jointed = info;
        jointed.m_numIterations = kJointedIterations;
        return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds,
                                                               constraints, numConstraints, jointed,
                                                               debugDrawer, dispatcher);
    }
};

}  // namespace platform
