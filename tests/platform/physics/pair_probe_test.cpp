// The allocation-free pair test must answer as Bullet's own one-off tests do: the same children of a
// compound touching, seen from either side, at every placement of the other shape.
#include "physics_fixture.h"

#include "platform/physics/pair_probe.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <tuple>

namespace platform::physics_test {
namespace {

// Which children of the figure touch what (distance at most 0): (figure's child index, the other side's
// child index, the other side's object).
struct Touches : btCollisionWorld::ContactResultCallback {
    explicit Touches(const btCollisionObject& c) : compound(c) {}
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (p.getDistance() > 0) return 0;
        const bool first = w0->getCollisionObject() == &compound;
        found.emplace_back(first ? index0 : index1, first ? index1 : index0,
                           (first ? w1 : w0)->getCollisionObject());
        return 0;
    }
    std::vector<std::tuple<int, int, const void*>> Sorted() {
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }
    const btCollisionObject& compound;
    std::vector<std::tuple<int, int, const void*>> found;
};

class PairProbes : public PhysicsFixture {
  protected:
    PairProbes() {
        // A figure of three parts along X: a box, a sphere and a capsule.
        compoundShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(-1.5f, 0, 0)), &box);
        compoundShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0)), &ball);
        compoundShape.addChildShape(
            btTransform(btQuaternion(btVector3(0, 0, 1), 0.7f), btVector3(1.5f, 0, 0)), &capsule);
        figure.setCollisionShape(&compoundShape);
        figure.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(0, 1, 0)));
    }
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape ball{0.4f};
    btCapsuleShape capsule{0.3f, 0.8f};
    btCompoundShape compoundShape{false, 3};
    btCollisionObject figure;
};

TEST_F(PairProbes, AnswerAsBulletsOwnPairTestFromEitherSide) {
    btBoxShape crate(btVector3(0.3f, 0.3f, 0.3f));
    btSphereShape pebble(0.25f);
    const btCollisionShape* others[] = {&crate, &pebble, &compoundShape};
    btCollisionWorld& bullet = world().bullet();
    int touching = 0;
    for (const btCollisionShape* shape : others) {
        for (float x = -3; x <= 3; x += 0.25f) {
            for (float y : {0.2f, 1.0f, 1.9f}) {
                SCOPED_TRACE(::testing::Message()
                             << "shape " << shape->getShapeType() << " at " << x << "," << y);
                btCollisionObject other;
                other.setCollisionShape(const_cast<btCollisionShape*>(shape));
                other.setWorldTransform(
                    btTransform(btQuaternion(btVector3(1, 0, 0), 0.4f), btVector3(x, y, 0.1f)));
                for (bool figureFirst : {true, false}) {
                    btCollisionObject& a = figureFirst ? figure : other;
                    btCollisionObject& b = figureFirst ? other : figure;
                    Touches bullets(figure), ours(figure);
                    bullet.contactPairTest(&a, &b, bullets);
                    PairProbe(bullet).Test(a, b, ours);
                    const auto expected = bullets.Sorted();
                    EXPECT_EQ(ours.Sorted(), expected) << (figureFirst ? "figure first" : "figure second");
                    touching += !expected.empty();
                }
            }
        }
    }
    EXPECT_GT(touching, 20);  // the sweep did cross the figure
}

// Around an object: every object in the broadphase near it, as contactTest finds them.
TEST_F(PairProbes, AroundAnObjectFindsWhatContactTestFinds) {
    btCollisionWorld& bullet = world().bullet();
    btSphereShape pebble(0.25f);
    std::vector<std::unique_ptr<btCollisionObject>> pebbles;
    for (float x = -3; x <= 3; x += 0.5f) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&pebble);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x, 1.3f, 0)));
        bullet.addCollisionObject(o.get());
        pebbles.push_back(std::move(o));
    }
    bullet.addCollisionObject(&figure);
    bullet.updateAabbs();
    Touches bullets(figure), ours(figure);
    bullet.contactTest(&figure, bullets);
    PairProbe(bullet).TestAround(figure, ours);
    const auto expected = bullets.Sorted();
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(ours.Sorted(), expected);
    bullet.removeCollisionObject(&figure);
    for (auto& o : pebbles) bullet.removeCollisionObject(o.get());
}

}  // namespace
}  // namespace platform::physics_test
