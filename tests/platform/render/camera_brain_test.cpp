/*
 * Runs whole engine frames with camera rigs in the scene and checks the pose and field of view
 * that end up on the main camera. The fixture supplies that camera and a player with a child
 * pivot; the tests add FollowCamera or ChaseCamera rigs. Each test changes a rig, pivot or target,
 * calls Frame and only then reads the main camera, because the frame is what carries the change
 * over.
 */
#include "platform/render/camera_brain.h"
#include "platform/math/rotation.h"
#include "platform/render/camera.h"
#include "platform/render/chase_camera.h"
#include "platform/render/follow_camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "support/expect_near.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using testing_support::ExpectNear;

// The play screen's arrangement: a main camera, a player whose pivot the shoulder rigs follow.
class CameraBrainTest : public testing::Test {
  protected:
    void SetUp() override {
        auto cam = std::make_unique<GameObject>("Main Camera");
        cam->SetTag("MainCamera");
        // The pointer outlives the move below: AddRoot receives the unique_ptr, while the object
        // itself stays where it is on the heap.
        main = &cam->AddComponent<Camera>();
        engine.AddRoot(std::move(cam));
        auto player = std::make_unique<GameObject>("Player");
        player->transform().SetLocalPosition({5, 0, 5});
        auto pivotObj = std::make_unique<GameObject>("CamFollow");
        pivotObj->transform().SetLocalPosition({0, 1.6f, 0});
        // With the player at (5, 0, 5) the pivot stands at (5, 1.6, 5) in the world, the base of
        // the positions expected below.
        pivot = &player->AddChild(std::move(pivotObj));
        engine.AddRoot(std::move(player));
    }
    FollowCamera& AddRig(const std::string& name, int priority, float fov, const Vector3& offset) {
        auto o = std::make_unique<GameObject>(name);
        auto& rig = o->AddComponent<FollowCamera>();
        rig.priority = priority;
        rig.fieldOfView = fov;
        rig.followOffset = offset;
        rig.follow = pivot;
        engine.AddRoot(std::move(o));
        return rig;
    }
    // Owns the objects that main and pivot point into, so neither pointer may be used after it is
    // gone.
    Engine engine;
    Camera* main = nullptr;
    GameObject* pivot = nullptr;
};

TEST_F(CameraBrainTest, MainCameraTakesPoseAndFovOfTheHighestPriorityRig) {
    AddRig("low", 10, 70, {0, 0, -1});
    FollowCamera& high = AddRig("high", 20, 55, {0.5f, 0.2f, -3});
    AddRig("later low", 10, 80, {0, 0, -2});
    pivot->transform().SetRotation(QuaternionFromEuler({15, 90, 0}));  // pitched down, facing +X
    engine.Frame(0.02);
    const Quaternion q = QuaternionFromEuler({15, 90, 0});
    // The offset is in the pivot's own axes, so it turns with the pivot's pitch and yaw before
    // being added.
    ExpectNear(main->transform().position(), Vector3(5, 1.6f, 5) + q * Vector3(0.5f, 0.2f, -3));
    ExpectNear(main->transform().forward(), q * kForward);
    EXPECT_FLOAT_EQ(main->fieldOfView, 55);
    EXPECT_EQ(engine.Service<CameraBrain>().activeCamera(), &high);

    // The game zooms by writing the rig's field of view.
    high.fieldOfView = 40;
    engine.Frame(0.02);
    EXPECT_FLOAT_EQ(main->fieldOfView, 40);

    // With the top rig off, the tie between the two low ones goes to the one enabled last.
    high.SetEnabled(false);
    // Both remaining rigs have priority 10; "later low" was added last, so its 80 degrees and its
    // offset of -2 win over 70 and -1.
    engine.Frame(0.02);
    EXPECT_FLOAT_EQ(main->fieldOfView, 80);
    ExpectNear(main->transform().position(), Vector3(5, 1.6f, 5) + q * Vector3(0, 0, -2));
}

TEST_F(CameraBrainTest, WithoutRigsTheMainCameraKeepsItsOwnPose) {
    main->transform().SetPosition({1, 2, 3});
    main->fieldOfView = 33;
    engine.Frame(0.02);
    ExpectNear(main->transform().position(), {1, 2, 3});
    EXPECT_FLOAT_EQ(main->fieldOfView, 33);
}

TEST_F(CameraBrainTest, ChaseRigJumpsBehindANewTargetThenEasesAfterIt) {
    auto carObj = std::make_unique<GameObject>("Car");
    carObj->transform().SetLocalPosition({0, 0, 100});
    GameObject& car = engine.AddRoot(std::move(carObj));
    auto rigObj = std::make_unique<GameObject>("Chase");
    auto& chase = rigObj->AddComponent<ChaseCamera>();
    chase.priority = 30;
    engine.AddRoot(std::move(rigObj));
    engine.Frame(0.02);  // no target: holds still, nothing breaks
    ExpectNear(main->transform().position(), {0, 0, 0});

    chase.SetTarget(&car.transform());
    // The first frame with a target places the camera exactly, with no easing from its old place
    // at the origin.
    engine.Frame(0.02);
    ExpectNear(main->transform().position(), Vector3(0, chase.height, 100 - chase.distance));
    // Looking at the point above the car.
    const Vector3 toLook = glm::normalize(Vector3(0, chase.lookHeight, 100) - main->transform().position());
    ExpectNear(main->transform().forward(), toLook);

    car.transform().SetPosition({0, 0, 110});
    engine.Frame(0.02);
    // After the car's 10 m jump, one frame must leave the camera strictly between its old and new
    // resting places.
    const float z = main->transform().position().z;
    EXPECT_GT(z, 100 - chase.distance);  // it follows...
    EXPECT_LT(z, 110 - chase.distance);  // ...but smoothly
    // 200 frames of 0.02 s give the easing 4 simulated seconds to come within a millimetre.
    for (int i = 0; i < 200; ++i) engine.Frame(0.02);
    EXPECT_NEAR(main->transform().position().z, 110 - chase.distance, 1e-3f);
}

}  // namespace
}  // namespace platform
