/*
 * Steps an animated humanoid through its states and checks the bone rotations, hips offset and
 * pose kind that come out. The tests each build their own engine and body, set parameters,
 * triggers or components, run frames, and only then read the pose. That pose is one live component
 * which later frames overwrite, so a baseline has to be copied out first. Rotations are compared
 * as angles and directions as dot products, with tolerances instead of exact poses.
 */
#include "platform/anim/humanoid_poser.h"
#include "anim_test_world.h"
#include "platform/anim/aim_constraint.h"
#include "platform/anim/humanoid_pose.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The clips carry only a name, a length and a loop flag, so the bone motion has to come from the
// poser. The layer order matters: tests address "Actions" as layer 1. Nothing leads back from Walk
// to Idle, so a body that has started walking stays in Walk until the Death trigger fires.
const char* kBody = R"({
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "Moving", "type": "bool"},
                 {"name": "Death", "type": "trigger"}, {"name": "Melee", "type": "trigger"}],
  "layers": [
    {"name": "Base", "states": [
      {"name": "Idle", "clip": {"name": "Idle", "length": 2, "loop": true},
       "transitions": [{"to": "Walk", "conditions": [{"parameter": "Moving", "mode": "True"}]}]},
      {"name": "Walk", "clip": {"name": "Walk", "length": 1, "loop": true}},
      {"name": "Dying", "clip": {"name": "Dying", "length": 1}}],
     "anyStateTransitions": [{"to": "Dying", "conditions": [{"parameter": "Death"}], "canTransitionToSelf": false}]},
    {"name": "Actions", "weight": 1, "states": [
      {"name": "Empty", "clip": {"name": "Empty", "length": 1, "loop": true},
       "transitions": [{"to": "Bat Swing", "conditions": [{"parameter": "Melee"}]}]},
      {"name": "Bat Swing", "clip": {"name": "Swing", "length": 1}}]}
  ]})";

// Borrowed pointers to components of one object in the engine's scene, usable only while that
// engine lives.
struct Body {
    Animator* animator;
    HumanoidPoser* poser;
    HumanoidPose* pose;
};

// The pose is looked up after the poser is added, because adding the poser is what creates it; the
// result would be null otherwise.
Body MakeBody(Engine& engine) {
    Animator& animator = anim_test::AddAnimated(engine, kBody);
    auto& poser = animator.gameObject().AddComponent<HumanoidPoser>();
    poser.smoothTime = 0;  // the pose follows the state at once
    return {&animator, &poser, animator.gameObject().GetComponent<HumanoidPose>()};
}

// A step of 0.125 is exact in binary, so eight frames make one second with no rounding drift.
void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.125);
}

// HumanoidPose is a component (not copyable); tests keep its bones.
struct Snapshot {
    decltype(HumanoidPose::boneRotations) bones;
    explicit Snapshot(const HumanoidPose& pose) : bones(pose.boneRotations) {}
    const Quaternion& operator[](HumanoidBone b) const { return bones[static_cast<size_t>(b)]; }
};

// inverse(a) * b is the turn leading from a to b, so equal rotations give 0 whatever their own
// orientation.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
    return glm::degrees(glm::angle(glm::inverse(a) * b));
}

// Applies the bone's own rotation only, not those of the bones above it, so the result is a
// direction in body space only while those are near rest.
Vector3 Limb(const HumanoidPose& pose, HumanoidBone bone) {
    return pose[bone] * Vector3(0, -1, 0);  // limbs hang down at rest
}

TEST(HumanoidPoser, WalkingSwingsTheLegsWhereIdleStands) {
    Engine engine;
    Body body = MakeBody(engine);
    ASSERT_NE(body.pose, nullptr) << "the poser brings its own pose component";
    Frames(engine, 3);
    EXPECT_EQ(body.poser->bodyKind(), HumanoidPoseKind::Idle);
    const Snapshot idle(*body.pose);
    // The identity quaternion (w comes first) is a leg hanging straight down.
    EXPECT_LT(AngleBetween(idle[HumanoidBone::LeftUpperLeg], Quaternion(1, 0, 0, 0)), 1.0f);

    body.animator->SetBool("Moving", true);
    body.animator->SetFloat("Speed", 1);
    engine.Frame(0.125);
    engine.Frame(0.1);  // away from the stride's crossing points
    EXPECT_EQ(body.poser->bodyKind(), HumanoidPoseKind::Walk);
    const float legs =
        AngleBetween(body.pose->boneRotations[static_cast<size_t>(HumanoidBone::LeftUpperLeg)],
                     body.pose->boneRotations[static_cast<size_t>(HumanoidBone::RightUpperLeg)]);
    EXPECT_GT(legs, 20.0f) << "one leg forward, the other back";
    // Half the bound used between the legs: two legs swung 10 degrees in opposite directions are
    // 20 apart.
    EXPECT_GT(AngleBetween(idle[HumanoidBone::LeftUpperLeg], (*body.pose)[HumanoidBone::LeftUpperLeg]),
              10.0f);
}

TEST(HumanoidPoser, TheWalkCycleAdvancesWithTheSpeedParameter) {
    std::vector<float> phases;
    for (float speed : {0.0f, 0.5f, 1.0f}) {
        Engine engine;
        Body body = MakeBody(engine);
        body.animator->SetBool("Moving", true);
        body.animator->SetFloat("Speed", speed);
        // One frame lets the animator react to Moving before the starting phase is read.
        Frames(engine, 1);
        const float start = body.poser->cyclePhase();
        Frames(engine, 8);  // one second
        // The plain difference works only if the phase does not wrap within the measured second.
        phases.push_back(body.poser->cyclePhase() - start);
    }
    EXPECT_FLOAT_EQ(phases[0], 0);
    // The expected rate is read from a default poser, so retuning that default does not break the
    // test.
    EXPECT_NEAR(phases[2], HumanoidPoser().walkCyclesPerSecond, 1e-4);
    EXPECT_NEAR(phases[1] * 2, phases[2], 1e-4);
}

TEST(HumanoidPoser, ADeathStateLaysTheBodyDown) {
    Engine engine;
    Body body = MakeBody(engine);
    Frames(engine, 2);
    const Vector3 upright = (*body.pose)[HumanoidBone::Hips] * Vector3(0, 1, 0);
    EXPECT_GT(upright.y, 0.99f);
    body.animator->SetTrigger("Death");
    // Eight frames last one second, the whole length of the Dying clip.
    Frames(engine, 8);
    EXPECT_EQ(body.poser->bodyKind(), HumanoidPoseKind::Death);
    const Vector3 spine = (*body.pose)[HumanoidBone::Hips] * Vector3(0, 1, 0);
    // The absolute value accepts a body lying on its front or its back; 0.05 allows about 3
    // degrees off level.
    EXPECT_LT(std::abs(spine.y), 0.05f) << "the body's up axis lies flat";
    EXPECT_LT(body.pose->hipsOffset.y, -0.7f) << "the hips come down to the ground";
}

TEST(HumanoidPoser, AnActionLayerMovesTheArmsByItsWeightAndLeavesTheLegs) {
    // Weight 0 is the control: the trigger fires there too, yet the arm must hardly move.
    for (float weight : {0.0f, 1.0f}) {
        Engine engine;
        Body body = MakeBody(engine);
        Frames(engine, 1);
        const Snapshot before(*body.pose);
        body.animator->SetLayerWeight(1, weight);
        body.animator->SetTrigger("Melee");
        engine.Frame(0.25);
        const float arm =
            AngleBetween(before[HumanoidBone::RightUpperArm], (*body.pose)[HumanoidBone::RightUpperArm]);
        if (weight > 0)
            EXPECT_GT(arm, 45.0f);
        else
            EXPECT_LT(arm, 5.0f);
        EXPECT_LT(AngleBetween(before[HumanoidBone::LeftUpperLeg], (*body.pose)[HumanoidBone::LeftUpperLeg]),
                  1.0f);
    }
}

TEST(HumanoidPoser, TheAimConstraintPointsTheRightArmAtItsTargetByItsWeight) {
    struct Case {
        const char* label;
        Vector3 target;
        float weight;
        Vector3 arm;  // the upper arm's direction expected
    };
    // The expected arm runs from shoulder to target. With the right shoulder at (0.24, 1.49, 0),
    // the hand target (0.24, 1.35, 0.4) gives (0, -0.14, 0.4). For the targets 10 m away the
    // shoulder's offset barely counts, so a plain axis serves.
    const Case cases[] = {
        {"far ahead at shoulder height", {0, 1.476f, 10}, 1, {0, 0, 1}},
        {"off", {0, 1.476f, 10}, 0, {0, -1, 0}},
        // A gun held just ahead of the right shoulder: the arm reaches forward to it, not out to the side.
        {"in the hand", {0.24f, 1.35f, 0.4f}, 1, glm::normalize(Vector3(0, -0.14f, 0.4f))},
        {"to the right", {10, 1.494f, 0.24f}, 1, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto target = std::make_unique<GameObject>("Target");
        target->transform().SetPosition(c.target);
        GameObject& targetObject = engine.AddRoot(std::move(target));
        Body body = MakeBody(engine);
        auto& aim = body.animator->gameObject().AddComponent<AimConstraint>();
        aim.weight = c.weight;
        aim.target = &targetObject;
        Frames(engine, 2);
        const Vector3 arm = Limb(*body.pose, HumanoidBone::RightUpperArm);
        // Both vectors have unit length, so 0.97 allows about 14 degrees of error.
        EXPECT_GT(glm::dot(arm, c.arm), 0.97f) << c.label << ": " << arm.x << " " << arm.y << " " << arm.z;
    }
}

TEST(HumanoidPoser, StateNamesMapToPosesByRuleUnlessMappedExplicitly) {
    struct Case {
        const char* state;
        HumanoidPoseKind kind;
    };
    // Names holding two telling words pin down which one wins: "Run and Shoot" aims and "Grenade
    // Aim" throws. "Empty" fits no pose and falls back to Idle.
    const Case cases[] = {
        {"Idle", HumanoidPoseKind::Idle},         {"Walk", HumanoidPoseKind::Walk},
        {"Run", HumanoidPoseKind::Run},           {"Jump", HumanoidPoseKind::Jump},
        {"Falling", HumanoidPoseKind::Fall},      {"Reload Rifle", HumanoidPoseKind::Reload},
        {"MeleeAttack", HumanoidPoseKind::Swing}, {"ThrowGrenade", HumanoidPoseKind::Throw},
        {"Grenade Aim", HumanoidPoseKind::Throw}, {"Shoot", HumanoidPoseKind::Aim},
        {"Death", HumanoidPoseKind::Death},       {"Dying", HumanoidPoseKind::Death},
        {"Run and Shoot", HumanoidPoseKind::Aim}, {"Empty", HumanoidPoseKind::Idle}};
    for (const Case& c : cases) EXPECT_EQ(PoseKindFromStateName(c.state), c.kind) << c.state;

    Engine engine;
    Body body = MakeBody(engine);
    // Death is a kind the name "Idle" would not give by rule, so seeing it proves the explicit
    // entry wins.
    body.poser->statePoses.push_back({"Idle", HumanoidPoseKind::Death});
    Frames(engine, 2);
    EXPECT_EQ(body.poser->bodyKind(), HumanoidPoseKind::Death);
}

}  // namespace
}  // namespace platform
