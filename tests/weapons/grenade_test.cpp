#include "weapons/grenade.h"
#include "weapon_world.h"
#include "weapons/projectile_throw.h"
#include "weapons/trajectory_predictor.h"

#include "platform/input/input.h"
#include "platform/input/scripted_input_backend.h"
#include "platform/math/rotation.h"
#include "platform/physics/collision.h"
#include "platform/physics/layers.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/template.h"
#include "support/expect_near.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using test::WeaponWorld;

const Vector3 kGravity{0, -9.81f, 0};

using testing_support::ExpectNear;

struct Predictor {
    TrajectoryPredictor* predictor = nullptr;
    platform::LineRenderer* line = nullptr;
    GameObject* marker = nullptr;
};

Predictor MakePredictor(platform::Engine& engine) {
    Predictor p;
    p.marker = &engine.CreateGameObject("Marker");
    GameObject& o = engine.CreateGameObject("Thrower");
    p.line = &o.AddComponent<platform::LineRenderer>();
    p.predictor = &o.AddComponent<TrajectoryPredictor>();
    p.predictor->hitMarker = p.marker;
    engine.Frame(0.02);  // takes the line, hides the arc
    return p;
}

// Point n of the arc after n steps of dt with no drag, written in closed form: the speed gains g dt before
// each move, so x_n = x0 + n dt v0 + g dt^2 n (n + 1) / 2.
Vector3 Parabola(const Vector3& x0, const Vector3& v0, int n, float dt) {
    return x0 + v0 * (n * dt) + kGravity * (dt * dt * n * (n + 1) / 2.0f);
}

TEST(TrajectoryPredictor, OverOpenGroundTheArcHas50PointsOfAParabolaAndNoMarker) {
    platform::Engine engine;
    Predictor p = MakePredictor(engine);
    EXPECT_FALSE(p.line->enabled());
    EXPECT_FALSE(p.marker->activeSelf());
    const ProjectileProperties throwData{{0, 0.6f, 0.8f}, {0, 1.5f, 0}, 6, 0.5f, 0};
    p.predictor->PredictTrajectory(throwData);
    ASSERT_EQ(p.line->positionCount(), 50);
    for (int n = 0; n < 50; ++n)
        ExpectNear(p.line->GetPosition(n), Parabola({0, 1.5f, 0}, Vector3(0, 0.6f, 0.8f) * 12.0f, n, 0.025f),
                   1e-3f);
    EXPECT_FALSE(p.marker->activeSelf());
}

TEST(TrajectoryPredictor, AnArcMeetingAWallAtStep7EndsOnItWithTheMarkerJustInFront) {
    WeaponWorld w;
    // 10 m/s along +z: a step is 0.25 m, so the step from z 1.5 to 1.75 is the first whose ray reaches the
    // face at z 1.6 (the step before reaches 1.25 + 0.275 = 1.525).
    w.Wall({0, 1, 2.1f}, {4, 4, 1});
    Predictor p = MakePredictor(w.engine);
    const Vector3 start{0, 1.5f, 0};
    p.predictor->PredictTrajectory({{0, 0, 1}, start, 10, 1, 0});
    ASSERT_EQ(p.line->positionCount(), 7);
    const Vector3 x6 = Parabola(start, {0, 0, 10}, 6, 0.025f);
    for (int n = 0; n < 6; ++n)
        ExpectNear(p.line->GetPosition(n), Parabola(start, {0, 0, 10}, n, 0.025f), 1e-4f);
    // The hit lies where the ray from point 6 along the 7th step's velocity crosses z = 1.6.
    const Vector3 v7 = Vector3(0, 0, 10) + kGravity * (7 * 0.025f);
    const Vector3 hit = x6 + v7 * ((1.6f - x6.z) / v7.z);
    ExpectNear(p.line->GetPosition(6), hit, 1e-4f);
    ASSERT_TRUE(p.marker->activeSelf());
    ExpectNear(p.marker->transform().position(), hit + Vector3(0, 0, -0.025f), 1e-4f);
    ExpectNear(p.marker->transform().forward(), {0, 0, -1}, 1e-4f);

    p.predictor->SetTrajectoryVisible(false);
    EXPECT_FALSE(p.line->enabled());
    EXPECT_FALSE(p.marker->activeSelf());
}

TEST(TrajectoryPredictor, Drag40StopsTheBodyAtOnceSoTheArcCollapsesOnTheStart) {
    platform::Engine engine;
    Predictor p = MakePredictor(engine);
    const Vector3 start{1, 2, 3};
    p.predictor->PredictTrajectory({{0, 0.6f, 0.8f}, start, 6, 0.5f, 40});
    ASSERT_EQ(p.line->positionCount(), 50);
    for (int n = 0; n < 50; ++n) ExpectNear(p.line->GetPosition(n), start, 1e-6f);
    EXPECT_EQ(TrajectoryPredictor::CalculateNewVelocity({3, 4, 5}, 40, 0.025f), Vector3(0));
    ExpectNear(TrajectoryPredictor::CalculateNewVelocity({3, 4, 5}, 2, 0.025f),
               (Vector3(3, 4, 5) + kGravity * 0.025f) * 0.95f, 1e-6f);
}

// Notes where the grenade first touched something.
class LandingProbe : public platform::Behaviour {
  public:
    bool landed = false;
    Vector3 point{0};
    void OnCollisionEnter(const platform::Collision& c) override {
        if (landed) return;
        landed = true;
        point = c.GetContact(0).point;
    }
};

struct ThrowRig {
    GameObject* thrower = nullptr;
    ProjectileThrow* projectile = nullptr;
    Predictor arc;
    GameObject* grenade = nullptr;
};

// A thrower looking 30 degrees above the horizon along +z through its own camera, a grenade in hand.
ThrowRig MakeThrowRig(WeaponWorld& w, float explodeDelay) {
    ThrowRig r;
    r.arc = MakePredictor(w.engine);
    r.thrower = &r.arc.predictor->gameObject();
    r.thrower->transform().SetPositionAndRotation({0, 1.6f, 0}, platform::QuaternionFromEuler({-30, 0, 0}));
    r.thrower->AddComponent<platform::Camera>();
    r.grenade = platform::Instantiate(platform::LoadTemplate("Grenade"), {0, 1.6f, 0},
                                      platform::Quaternion(1, 0, 0, 0), r.thrower);
    r.grenade->GetComponent<Grenade>()->explodeDelay = explodeDelay;
    r.projectile = &r.thrower->AddComponent<ProjectileThrow>();
    r.projectile->objectToThrow = r.grenade->GetComponent<platform::Rigidbody>();
    r.projectile->StartPosition = r.grenade;
    r.arc.predictor->layerMask = platform::Layers::GetMask("Ground");
    w.engine.Frame(0.02);
    return r;
}

TEST(ProjectileThrow, TheGrenadeLandsWithinAQuarterMetreOfThePredictedPoint) {
    WeaponWorld w;
    ThrowRig r = MakeThrowRig(w, 10);
    auto& probe = r.grenade->AddComponent<LandingProbe>();
    r.projectile->Predict();
    const int count = r.arc.line->positionCount();
    ASSERT_LT(count, 50);  // it lands inside the drawn arc
    const Vector3 predicted = r.arc.line->GetPosition(count - 1);
    EXPECT_NEAR(predicted.y, 0, 1e-4f);
    EXPECT_TRUE(r.arc.marker->activeSelf());

    r.projectile->ThrowObject();
    EXPECT_EQ(r.grenade->parent(), nullptr);
    EXPECT_FALSE(r.grenade->GetComponent<platform::Rigidbody>()->isKinematic);
    for (int i = 0; i < 200 && !probe.landed; ++i) w.engine.Frame(0.02);
    ASSERT_TRUE(probe.landed);
    const Vector3 flat(probe.point.x - predicted.x, 0, probe.point.z - predicted.z);
    EXPECT_LT(glm::length(flat), 0.25f) << "predicted z " << predicted.z << ", landed z " << probe.point.z;
}

// The mended fault: the G key throws only what is still in hand; a thrown grenade is not thrown again.
TEST(ProjectileThrow, TheGKeyThrowsTheGrenadeInHandOnceAndNothingAfter) {
    WeaponWorld w;
    ThrowRig r = MakeThrowRig(w, 10);
    auto* keys = w.engine.Service<platform::Input>().scripted();
    ASSERT_NE(keys, nullptr);
    keys->PressKey(platform::Key::G);
    w.engine.Frame(0.02);
    auto* body = r.grenade->GetComponent<platform::Rigidbody>();
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(r.grenade->GetComponent<Grenade>()->fuseLit());
    EXPECT_EQ(r.projectile->objectToThrow.get(), nullptr);
    w.engine.Frame(0.02);
    const Vector3 velocity = body->velocity();
    keys->PressKey(platform::Key::G);
    w.engine.Frame(0.02);
    // Only gravity acted over the frame: no second impulse.
    ExpectNear(body->velocity(), (velocity + kGravity * 0.02f) * 0.998f, 1e-3f);
}

TEST(Grenade, TheBlastKillsThroughTheFirstShapeAndPushesEveryBodyInReach) {
    WeaponWorld w;
    HealthManager& near = w.Character("Near", {0, 0, 1.5f}, {.health = 100});
    HealthManager& far = w.Character("Far", {0, 0, 9});
    platform::Rigidbody& crate = w.LooseBox({-1.5f, 0.25f, 0});
    w.engine.Frame(0.02);  // bones kinematic
    GameObject* grenade = platform::Instantiate(platform::LoadTemplate("Grenade"), {0, 0.1f, 0},
                                                platform::Quaternion(1, 0, 0, 0));
    auto& fuse = *grenade->GetComponent<Grenade>();
    fuse.explodeDelay = 0.5f;
    platform::Ref<GameObject> handle(grenade);
    const int shotsBefore = w.sounds->mainSource->oneShotCount();
    fuse.Explode();
    fuse.Explode();  // once lit, stays one fuse
    w.Seconds(0.46);
    EXPECT_FALSE(near.dead);
    EXPECT_EQ(w.ActiveInPool("Explosion"), 0);
    w.Seconds(0.06);

    EXPECT_FLOAT_EQ(near.health, -1);  // killed through its first shape; the other two found it dead
    EXPECT_TRUE(near.dead);
    EXPECT_FLOAT_EQ(far.health, 100);
    EXPECT_EQ(w.sounds->mainSource->oneShotCount(), shotsBefore + 1);
    ASSERT_EQ(w.ActiveInPool("Explosion"), 1);
    EXPECT_FALSE(handle);  // destroyed at the blast
    w.engine.Frame(0.02);
    for (platform::Rigidbody* bone : w.Bodies(near)) {
        EXPECT_FALSE(bone->isKinematic);
        EXPECT_GT(bone->velocity().z, 0.1f) << bone->gameObject().name();  // away from the blast
        EXPECT_GT(bone->velocity().y, 0) << bone->gameObject().name();     // and lifted
    }
    EXPECT_FALSE(crate.isKinematic);
    EXPECT_LT(crate.velocity().x, -0.1f);
    for (platform::Rigidbody* bone : w.Bodies(far)) EXPECT_TRUE(bone->isKinematic);
}

TEST(Grenade, AWoundedCharacterIsLeftAtExactlyMinusOne) {
    WeaponWorld w;
    HealthManager& victim = w.Character("Victim", {1, 0, 0}, {.health = 30});
    w.engine.Frame(0.02);
    GameObject* grenade = platform::Instantiate(platform::LoadTemplate("Grenade"), {0, 0.1f, 0},
                                                platform::Quaternion(1, 0, 0, 0));
    grenade->GetComponent<Grenade>()->explodeDelay = 0.1f;
    grenade->GetComponent<Grenade>()->Explode();
    w.Seconds(0.2);
    EXPECT_FLOAT_EQ(victim.health, -1);
}

}  // namespace
}  // namespace game
