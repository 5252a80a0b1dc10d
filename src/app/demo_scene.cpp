/*
 * Builds a sample scene in code and animates it with three small behaviours, each adding up frame
 * time in its own field. BuildDemoScene sets objects up through unique_ptrs and then moves them
 * into the engine, so component references are taken before the move. Turntable turns the pivot
 * that the camera rig follows, DemoWalk writes the character's pose, and DemoFlicker sits on a
 * child of the car to drive both the light and the car.
 */
#include "app/built_in_scenes.h"
#include "platform/anim/humanoid_pose.h"
#include "platform/render/camera.h"
#include "platform/render/car_renderer.h"
#include "platform/render/follow_camera.h"
#include "platform/render/humanoid_renderer.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace app {
namespace {

using namespace platform;

// Swings the camera pivot slowly round the scene.
class Turntable : public Behaviour {
  public:
    float degreesPerSecond = 12;
    void Update() override {
        yaw_ += degreesPerSecond * static_cast<float>(engine().time().deltaTime());
        // The whole rotation is set from yaw_, so a rotation given to the pivot elsewhere is
        // overwritten at the next update. At 12 degrees per second a full turn takes 30 seconds.
        transform().SetLocalEulerAngles({18, yaw_, 0});
    }

  private:
    float yaw_ = 0;
};

// A stand-in walk cycle until the animation side writes poses: legs and arms swing, the hips bob.
class DemoWalk : public Behaviour {
  public:
    void Update() override {
        auto* pose = gameObject().GetComponent<HumanoidPose>();
        if (!pose) return;
        // The phase is in radians, so 7 per second makes one full stride in about 0.9 seconds.
        phase_ += 7.0f * static_cast<float>(engine().time().deltaTime());
        // At s = 1 the thighs are at 35 and -35 degrees, the left lower leg at 50 and the right at
        // 0; the max keeps a knee from bending the other way. Each arm swings against the leg on
        // its own side.
        const float s = std::sin(phase_);
        const auto swing = [](float degrees) {
            return glm::angleAxis(glm::radians(degrees), Vector3(1, 0, 0));
        };
        (*pose)[HumanoidBone::LeftUpperLeg] = swing(35 * s);
        (*pose)[HumanoidBone::RightUpperLeg] = swing(-35 * s);
        (*pose)[HumanoidBone::LeftLowerLeg] = swing(std::max(0.0f, 50 * s));
        (*pose)[HumanoidBone::RightLowerLeg] = swing(std::max(0.0f, -50 * s));
        (*pose)[HumanoidBone::LeftUpperArm] = swing(-30 * s);
        (*pose)[HumanoidBone::RightUpperArm] = swing(30 * s);
        // The absolute cosine peaks twice per stride: the hips are 0.04 up when the legs pass each
        // other (s = 0) and back down at full swing.
        pose->hipsOffset = {0, 0.04f * std::abs(std::cos(phase_)), 0};
    }

  private:
    float phase_ = 0;
};

// Muzzle-flash-like flicker on a point light, and a car rolling on the spot.
class DemoFlicker : public Behaviour {
  public:
    void Update() override {
        t_ += static_cast<float>(engine().time().deltaTime());
        // Lit for the first 0.08 seconds of each half second and dark for the rest.
        if (auto* light = gameObject().GetComponent<Light>())
            light->intensity = std::fmod(t_, 0.5f) < 0.08f ? 4.0f : 0.0f;
        // The CarRenderer is looked up through the parent, so this part works because the flash is
        // added as a child of the car. The steering sweeps 25 degrees to either side in about 6.3
        // seconds.
        if (auto* car = gameObject().GetComponentInParent<CarRenderer>()) {
            car->wheelSpin += 360 * static_cast<float>(engine().time().deltaTime());
            car->steerAngle = 25 * std::sin(t_);
        }
    }

  private:
    float t_ = 0;
};

}  // namespace

void BuildDemoScene(Engine& engine) {
    auto camera = std::make_unique<GameObject>("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>().backgroundColor = {0.45f, 0.62f, 0.85f, 1};
    engine.AddRoot(std::move(camera));

    auto pivot = std::make_unique<GameObject>("Pivot");
    pivot->transform().SetLocalPosition({0, 1.5f, 0});
    pivot->AddComponent<Turntable>();
    // The unique_ptr is empty after the move, so the reference AddRoot returns is what the rig can
    // follow.
    GameObject& pivotObj = engine.AddRoot(std::move(pivot));
    auto rig = std::make_unique<GameObject>("Shoulder Rig");
    auto& follow = rig->AddComponent<FollowCamera>();
    follow.follow = &pivotObj;
    follow.followOffset = {0, 1, -11};
    follow.fieldOfView = 55;
    engine.AddRoot(std::move(rig));

    auto sun = std::make_unique<GameObject>("Sun");
    sun->transform().SetLocalEulerAngles({50, -40, 0});
    auto& light = sun->AddComponent<Light>();
    light.type = LightType::Directional;
    engine.AddRoot(std::move(sun));

    engine.AddRoot(
        MakeMeshObject("Ground", PrimitiveType::Plane, {0, 0, 0}, {8, 1, 8}, {0.35f, 0.5f, 0.3f, 1}));
    engine.AddRoot(
        MakeMeshObject("Crate", PrimitiveType::Box, {-3, 0.75f, 1}, Vector3(1.5f), {0.7f, 0.5f, 0.25f, 1}));
    engine.AddRoot(
        MakeMeshObject("Ball", PrimitiveType::Sphere, {-1.5f, 0.5f, 3}, Vector3(1), {0.9f, 0.9f, 0.2f, 1}));
    engine.AddRoot(MakeMeshObject("Pillar", PrimitiveType::Cylinder, {4, 1.5f, 4}, {0.8f, 1.5f, 0.8f},
                                  {0.7f, 0.7f, 0.75f, 1}));

    auto hero = std::make_unique<GameObject>("Character");
    hero->transform().SetLocalPosition({0, 0, 0});
    // DemoWalk looks for this component on its own object and does nothing without it.
    hero->AddComponent<HumanoidPose>();
    hero->AddComponent<HumanoidRenderer>();
    hero->AddComponent<DemoWalk>();
    engine.AddRoot(std::move(hero));

    auto car = std::make_unique<GameObject>("Car");
    car->transform().SetLocalPosition({4, 0, -2});
    car->transform().SetLocalEulerAngles({0, -30, 0});
    car->AddComponent<CarRenderer>();
    auto flash = std::make_unique<GameObject>("Flash");
    flash->transform().SetLocalPosition({0, 1.2f, 2.4f});
    auto& point = flash->AddComponent<Light>();
    point.type = LightType::Point;
    point.color = {1, 0.75f, 0.3f, 1};
    point.range = 6;
    flash->AddComponent<DemoFlicker>();
    auto& sparks = flash->AddComponent<ParticleSystem>();
    sparks.looping = true;
    // At 40 a second, each living 0.8 seconds, about 32 sparks are alive at once.
    sparks.emissionRate = 40;
    sparks.startLifetime = 0.8f;
    sparks.startSpeed = 4;
    sparks.startSize = 0.12f;
    sparks.gravityModifier = 1;
    sparks.shapeAngle = 30;
    sparks.startColor = {1, 0.8f, 0.3f, 1};
    sparks.useColorOverLifetime = true;
    // Each key pairs a value with a point in the spark's life from 0 to 1: pale yellow turns to
    // orange-red while alpha falls from 1 to 0.
    sparks.colorOverLifetime.colorKeys = {{{1, 1, 0.6f, 1}, 0}, {{1, 0.3f, 0.1f, 1}, 1}};
    sparks.colorOverLifetime.alphaKeys = {{1, 0}, {0, 1}};
    car->AddChild(std::move(flash));
    engine.AddRoot(std::move(car));

    // A thrown-grenade style arc, fading from green to red.
    auto arc = std::make_unique<GameObject>("Arc");
    auto& line = arc->AddComponent<LineRenderer>();
    // The 21 points cover t from 0 to 1.6. The 4.9 is half of 9.8 m/s² gravity, so the height
    // starts at 1.4 and tops out near 3.24 at about t = 0.61.
    for (int i = 0; i <= 20; ++i) {
        const float t = static_cast<float>(i) * 0.08f;
        line.positions.push_back({-1 + 5 * t, 1.4f + 6 * t - 4.9f * t * t, -1 + 2 * t});
    }
    line.startWidth = 0.08f;
    line.endWidth = 0.03f;
    line.SetColors({0.2f, 1, 0.3f, 1}, {1, 0.2f, 0.1f, 0.6f});
    engine.AddRoot(std::move(arc));
}

}  // namespace app
