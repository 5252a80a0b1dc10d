/*
 * Checks how Camera turns screen pixels into world rays and back, and which camera Camera::main()
 * picks. Expected directions are worked out from the field of view and aspect ratio, and a round
 * trip then ties the two conversions together. Pixels count from the bottom-left corner, and the z
 * of a screen point is depth along the camera's forward axis. The screen size belongs to the
 * engine, so each test that converts points sets it first.
 */
#include "platform/render/camera.h"
#include "platform/math/rotation.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "support/expect_near.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

using testing_support::ExpectNear;

Camera& AddCamera(Engine& engine, const std::string& name, const Vector3& pos, const Vector3& euler,
                  float fov, const std::string& tag = "Untagged") {
    auto o = std::make_unique<GameObject>(name);
    o->SetTag(tag);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalEulerAngles(euler);
    auto& cam = o->AddComponent<Camera>();
    cam.fieldOfView = fov;
    // The engine now owns the object; the returned reference stays valid because only the
    // unique_ptr moves.
    engine.AddRoot(std::move(o));
    return cam;
}

struct RayCase {
    float fov;
    Vector2 uv;  // share of the screen from the bottom-left corner
};

TEST(CameraRays, ThroughCentreAndCornersMatchTheLensGeometry) {
    Engine engine;
    engine.SetScreenSize(1280, 720);
    const Vector3 pos(3, 2, -5);
    const Vector3 euler(10, 30, 0);  // looking slightly down, turned right
    const RayCase cases[] = {
        {60, {0.5f, 0.5f}}, {60, {0, 0}}, {60, {1, 0}}, {60, {0, 1}}, {60, {1, 1}},        {90, {0.5f, 0.5f}},
        {90, {0, 0}},       {90, {1, 0}}, {90, {0, 1}}, {90, {1, 1}}, {90, {0.25f, 0.8f}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "fov " << c.fov << " at " << c.uv.x << "," << c.uv.y);
        Engine fresh;
        fresh.SetScreenSize(1280, 720);
        Camera& cam = AddCamera(fresh, "cam", pos, euler, c.fov);
        // Independent: the pixel's offset on a plane one metre ahead, along the camera's own axes.
        const Quaternion q = QuaternionFromEuler(euler);
        // The field of view is vertical, and the width follows from the aspect ratio. At 90
        // degrees halfH is 1 and halfW about 1.78, so uv (0.25, 0.8) gives local (-0.89, 0.6, 1).
        const float halfH = std::tan(glm::radians(c.fov) * 0.5f);
        const float halfW = halfH * 1280.0f / 720.0f;
        const Vector3 local((2 * c.uv.x - 1) * halfW, (2 * c.uv.y - 1) * halfH, 1);
        const Vector3 expectedDir = glm::normalize(q * local);
        const Ray ray = cam.ScreenPointToRay(Vector2(c.uv.x * 1280, c.uv.y * 720));
        ExpectNear(ray.direction, expectedDir);
        // The ray starts on the near plane.
        EXPECT_NEAR(glm::dot(ray.origin - pos, q * kForward), cam.nearClipPlane, 1e-4f);
        // The origin also lies on the line from the camera through the pixel, which the round-trip
        // test below relies on.
        ExpectNear(glm::normalize(ray.origin - pos), expectedDir);
    }
}

TEST(CameraRays, PlusXIsOnTheRightAndTheOriginIsBottomLeft) {
    Engine engine;
    engine.SetScreenSize(800, 600);
    Camera& cam = AddCamera(engine, "cam", {0, 0, 0}, {0, 0, 0}, 60);
    const Vector3 rightUp = cam.WorldToScreenPoint({1, 1, 10});
    EXPECT_GT(rightUp.x, 400);
    EXPECT_GT(rightUp.y, 300);
    // Depth along forward, not straight-line distance, which would be about 10.1 for this point.
    EXPECT_NEAR(rightUp.z, 10, 1e-4f);
    const Ray bottomLeft = cam.ScreenPointToRay(Vector2(0, 0));
    EXPECT_LT(bottomLeft.direction.x, 0);
    EXPECT_LT(bottomLeft.direction.y, 0);
    EXPECT_GT(bottomLeft.direction.z, 0);
}

TEST(CameraRays, WorldToScreenPointInvertsScreenPointToRay) {
    for (float fov : {40.0f, 75.0f}) {
        Engine engine;
        engine.SetScreenSize(1920, 1080);
        Camera& cam = AddCamera(engine, "cam", {-4, 6, 2}, {25, -70, 5}, fov);
        for (Vector2 px : {Vector2(960, 540), Vector2(0, 0), Vector2(1919, 1079), Vector2(300, 900)}) {
            for (float depth : {1.0f, 12.0f, 250.0f}) {
                // The direction has unit length, so a slanted ray gains less than a metre of depth
                // per metre travelled. Dividing by its dot product with forward corrects this: at
                // a dot of 0.5, a depth of 12 needs 24 m.
                const Ray ray = cam.ScreenPointToRay(px);
                // The ray's line passes through the camera: go `depth` metres ahead along it.
                const Vector3 world = cam.transform().position() +
                                      ray.direction * (depth / glm::dot(ray.direction, cam.forward()));
                const Vector3 back = cam.WorldToScreenPoint(world);
                EXPECT_NEAR(back.x, px.x, 0.05f) << "fov " << fov << " depth " << depth;
                EXPECT_NEAR(back.y, px.y, 0.05f) << "fov " << fov << " depth " << depth;
                // The tolerance grows with depth, from 0.0001 at 1 m to 0.025 at 250 m, as float
                // error does.
                EXPECT_NEAR(back.z, depth, depth * 1e-4f);
            }
        }
    }
}

TEST(CameraMain, TaggedCameraWinsThenTheFirstEnabled) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = AddCamera(engine, "first", {}, {}, 60);
    Camera& tagged = AddCamera(engine, "tagged", {}, {}, 60, "MainCamera");
    // The tag beats order: this camera was added second and still wins.
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &first);
    // Deactivating the object rules its camera out even though the component itself stays enabled.
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged.SetEnabled(true);
    // The choice follows the current state, so enabling the tagged camera again is enough to bring
    // it back.
    EXPECT_EQ(Camera::main(), &tagged);
}

}  // namespace
}  // namespace platform
