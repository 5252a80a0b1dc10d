#include "platform/render/follow_camera.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace platform {
namespace {

constexpr int kBuilding = 13, kCar = 8;

LayerMask Only(int layer) {
    return LayerMask{1u << layer};
}

// A pivot at shoulder height facing +Z, its rig 3 m straight behind, and a wall across the way behind.
class FollowCameraTest : public testing::Test {
  protected:
    void SetUp() override {
        auto pivotObject = std::make_unique<GameObject>("CamFollow");
        pivotObject->transform().SetLocalPosition({0, 1.6f, 0});
        pivot = &engine.AddRoot(std::move(pivotObject));
        auto rigObject = std::make_unique<GameObject>("Rig");
        rig = &rigObject->AddComponent<FollowCamera>();
        rig->follow = pivot;
        rig->followOffset = {0, 0, -3};
        engine.AddRoot(std::move(rigObject));
    }
    GameObject& Wall(float z, int layer) {
        auto o = std::make_unique<GameObject>("Wall");
        o->transform().SetLocalPosition({0, 2, z});
        o->SetLayer(layer);
        o->AddComponent<BoxCollider>().SetSize({10, 4, 0.4f});
        return engine.AddRoot(std::move(o));
    }
    float Behind() { return -rig->transform().position().z; }  // how far behind the pivot the rig stands

    Engine engine;
    GameObject* pivot = nullptr;
    FollowCamera* rig = nullptr;
};

TEST_F(FollowCameraTest, AWallOnTheMaskStopsTheRigShortOfItsNearFace) {
    struct Case {
        const char* what;
        LayerMask mask;
        int wallLayer;
        float behind;  // expected
    };
    // The wall's near face is 2 - 0.2 = 1.8 m behind the pivot; the lens keeps its radius clear of it.
    const Case cases[] = {
        {"no mask: through the wall", LayerMask{}, kBuilding, 3},
        {"a building on the mask", Only(kBuilding), kBuilding, 1.8f - 0.25f},
        {"a wall on another layer", Only(kBuilding), kCar, 3},
    };
    for (const Case& c : cases) {
        GameObject& wall = Wall(-2, c.wallLayer);
        rig->collisionMask = c.mask;
        engine.Frame(0.02);
        EXPECT_NEAR(Behind(), c.behind, 0.02f) << c.what;
        EXPECT_NEAR(rig->transform().position().y, 1.6f, 1e-4f) << c.what;
        engine.Destroy(wall);
        engine.Frame(0.02);
    }
}

TEST_F(FollowCameraTest, TheRigMovesInAtOnceAndEasesBackOutWhenTheWayClears) {
    rig->collisionMask = Only(kBuilding);
    rig->damping = 0.5f;
    engine.Frame(0.02);
    EXPECT_NEAR(Behind(), 3, 1e-3f);
    GameObject& wall = Wall(-2, kBuilding);
    engine.Frame(0.02);
    EXPECT_NEAR(Behind(), 1.55f, 0.02f);  // no frame spent inside the wall
    wall.SetActive(false);
    engine.Frame(0.02);
    EXPECT_GT(Behind(), 1.6f);
    EXPECT_LT(Behind(), 2.9f);  // damped
    for (int i = 0; i < 200; ++i) engine.Frame(0.02);
    EXPECT_NEAR(Behind(), 3, 1e-3f);
}

}  // namespace
}  // namespace platform
