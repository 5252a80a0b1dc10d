/*
 * Computes whole-body poses from a few numbers, with no clips and no state kept between calls.
 * PoseOf starts from a BodyPose at rest, and the case for the requested kind overwrites just the
 * bones it cares about, so the others keep the rest rotation. BlendPose and ApplyAim then change
 * an existing pose in place, which lets a caller stack them: legs first, upper-body action next,
 * aiming last. Angles are in degrees, while phases and action times are fractions of a cycle or of
 * a state.
 */
#include "platform/anim/body_pose.h"

#include "platform/math/rotation.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kTau = 6.28318530718f;
using B = HumanoidBone;

Quaternion Euler(float pitch, float yaw = 0, float roll = 0) {
    return QuaternionFromEuler(Vector3(pitch, yaw, roll));
}

// One sine moves the thighs in opposition, and each arm against the leg on its own side. With
// legSwing 30, speed 1 and cyclePhase 0.25, s is 1 and c is 0: the left thigh is at -30 (forward),
// the right at 30, the left arm at 21 (back), and both knees are straight.
void Stride(BodyPose& p, const PoseInputs& in, float legSwing, float lean) {
    // Caps the size of the stride, not its pace: with legSwing 48 the thighs never pass 72 degrees
    // however high the speed is. At speed 0 the legs stand still and the forearms keep a bend of
    // 15 degrees.
    const float amount = std::clamp(in.speed, 0.0f, 1.5f);
    const float s = std::sin(in.cyclePhase * kTau);
    const float c = std::cos(in.cyclePhase * kTau);
    const float swing = legSwing * amount;
    p[B::LeftUpperLeg] = Euler(-swing * s);
    p[B::RightUpperLeg] = Euler(swing * s);
    // The knee bends while the leg passes under the body and swings forward.
    p[B::LeftLowerLeg] = Euler(swing * 1.2f * std::max(0.0f, c));
    // The negated cosine gives the right knee the same bend half a cycle after the left.
    p[B::RightLowerLeg] = Euler(swing * 1.2f * std::max(0.0f, -c));
    p[B::LeftUpperArm] = Euler(swing * 0.7f * s, 0, 6);
    p[B::RightUpperArm] = Euler(-swing * 0.7f * s, 0, -6);
    p[B::LeftLowerArm] = Euler(-15 - 10 * amount);
    p[B::RightLowerArm] = Euler(-15 - 10 * amount);
    p[B::Chest] = Euler(lean * amount, 4 * amount * s);
    // The absolute value makes the hips dip twice per cycle, once for each leg passing under the
    // body.
    p.hipsOffset.y = -0.04f * amount * std::abs(c);
}

void Swing(BodyPose& p, float u) {
    // Wind up behind the right shoulder, strike across, follow through.
    const float windUp = std::clamp(u / 0.35f, 0.0f, 1.0f);
    // The second ramp starts where the first ends, so the two never overlap. Arm pitch goes from
    // -70 at u = 0 to -150 at 0.35 and -40 at 0.6, then holds, while the chest twists from 0 to
    // -35 to 40.
    const float strike = std::clamp((u - 0.35f) / 0.25f, 0.0f, 1.0f);
    const float armPitch = -70 - 80 * windUp + 110 * strike;
    const float twist = -35 * windUp + 75 * strike;
    p[B::Chest] = Euler(0, twist);
    p[B::RightUpperArm] = Euler(armPitch, 20, -20);
    p[B::LeftUpperArm] = Euler(armPitch + 10, 40, 10);
    p[B::RightLowerArm] = Euler(-30);
    p[B::LeftLowerArm] = Euler(-40);
}

// Two ramps in sequence: the right upper arm pitches from -60 to -160 at u = 0.45, then to -40 at
// 0.65, and holds there. The left arm follows the first ramp alone, so it stays raised to the end.
void Throw(BodyPose& p, float u) {
    const float raise = std::clamp(u / 0.45f, 0.0f, 1.0f);
    const float release = std::clamp((u - 0.45f) / 0.2f, 0.0f, 1.0f);
    p[B::Chest] = Euler(-10 * raise + 20 * release, -25 * raise + 40 * release);
    p[B::RightUpperArm] = Euler(-60 - 100 * raise + 120 * release, 0, -25 * raise);
    p[B::RightLowerArm] = Euler(-70 * raise + 60 * release);
    p[B::LeftUpperArm] = Euler(-70 * raise, 0, 20);
    p[B::LeftLowerArm] = Euler(-20);
}

// Half a sine wave makes dip 0 at both ends and 1 at u = 0.5, so the left upper arm goes from -60
// to -10 and back, and the action ends in the pose it began with.
void Reload(BodyPose& p, float u) {
    // The left hand goes down to the belt for the magazine and back up to the gun.
    const float dip = std::sin(std::clamp(u, 0.0f, 1.0f) * kTau * 0.5f);
    p[B::Chest] = Euler(12);
    p[B::Head] = Euler(20);
    p[B::RightUpperArm] = Euler(-50, 15);
    p[B::RightLowerArm] = Euler(-60);
    p[B::LeftUpperArm] = Euler(-60 + 50 * dip, 25);
    p[B::LeftLowerArm] = Euler(-70 + 40 * dip);
}

void Death(BodyPose& p, const PoseInputs& in) {
    // On the back, limbs spread; the hips come down to a body's thickness above the ground.
    p[B::Hips] = Euler(-90);
    // For a height of 1.8 this lowers the hips by 0.9 - 0.12 = 0.78 m. The pose itself has no
    // motion; the fall comes from blending toward it.
    p.hipsOffset = Vector3(0, -(0.5f * in.height - 0.12f), 0);
    p[B::Head] = Euler(-10, 25);
    p[B::LeftUpperArm] = Euler(0, 0, 65);
    p[B::RightUpperArm] = Euler(0, 0, -50);
    p[B::LeftLowerArm] = Euler(-20);
    p[B::LeftUpperLeg] = Euler(-5, 0, 12);
    p[B::RightUpperLeg] = Euler(-15, 0, -8);
    p[B::RightLowerLeg] = Euler(25);
}

}  // namespace

BodyPose PoseOf(HumanoidPoseKind kind, const PoseInputs& in) {
    BodyPose p;
    // A quarter of a turn per second, so one breath takes four seconds of clock.
    const float breath = std::sin(in.clock * kTau * 0.25f);
    switch (kind) {
        case HumanoidPoseKind::Idle:
            p[B::Chest] = Euler(2 * breath);
            p[B::LeftUpperArm] = Euler(0, 0, 5 + breath);
            p[B::RightUpperArm] = Euler(0, 0, -5 - breath);
            p[B::LeftLowerArm] = Euler(-10);
            p[B::RightLowerArm] = Euler(-10);
            break;
        case HumanoidPoseKind::Walk:
            Stride(p, in, 30, 4);
            break;
        case HumanoidPoseKind::Run:
            Stride(p, in, 48, 12);
            break;
        case HumanoidPoseKind::Jump:
            p[B::LeftUpperLeg] = Euler(-50);
            p[B::LeftLowerLeg] = Euler(70);
            p[B::RightUpperLeg] = Euler(-20);
            p[B::RightLowerLeg] = Euler(40);
            p[B::LeftUpperArm] = Euler(-40, 0, 30);
            p[B::RightUpperArm] = Euler(-40, 0, -30);
            break;
        case HumanoidPoseKind::Fall:
            p[B::LeftUpperArm] = Euler(-20, 0, 70);
            p[B::RightUpperArm] = Euler(-20, 0, -70);
            p[B::LeftUpperLeg] = Euler(-25, 0, 8);
            p[B::RightUpperLeg] = Euler(10, 0, -8);
            p[B::LeftLowerLeg] = Euler(35);
            p[B::RightLowerLeg] = Euler(20);
            break;
        case HumanoidPoseKind::Aim:
            // Full weights replace the arms and head outright, so this kind gives the same arms as
            // an aim constraint at weight 1.
            ApplyAim(p, in.aimDirection, 1, 1);
            break;
        case HumanoidPoseKind::Reload:
            Reload(p, in.stateTime);
            break;
        case HumanoidPoseKind::Swing:
            Swing(p, in.stateTime);
            break;
        case HumanoidPoseKind::Throw:
            Throw(p, in.stateTime);
            break;
        case HumanoidPoseKind::Death:
            Death(p, in);
            break;
    }
    return p;
}

bool IsUpperBodyBone(HumanoidBone bone) {
    return bone == B::Chest || bone == B::Head || bone == B::LeftUpperArm || bone == B::LeftLowerArm ||
           bone == B::RightUpperArm || bone == B::RightLowerArm;
}

void BlendPose(BodyPose& into, const BodyPose& pose, float weight, bool upperBodyOnly) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (weight <= 0) return;
    for (size_t i = 0; i < into.bones.size(); ++i) {
        if (upperBodyOnly && !IsUpperBodyBone(static_cast<HumanoidBone>(i))) continue;
        into.bones[i] = glm::slerp(into.bones[i], pose.bones[i], weight);
    }
    // The hips offset belongs to the legs' pose; taking it from an upper-body action would lift or
    // drop the feet.
    if (!upperBodyOnly) into.hipsOffset += (pose.hipsOffset - into.hipsOffset) * weight;
}

void ApplyAim(BodyPose& pose, const Vector3& aimDirection, float aimWeight, float reachWeight) {
    // A target at the shoulder itself gives no usable direction, and normalizing a zero vector
    // would spread NaN through the pose, so it counts as straight ahead.
    Vector3 d = glm::length(aimDirection) > 1e-5f ? glm::normalize(aimDirection) : Vector3(0, 0, 1);
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    // Positive when the target is below. The clamp keeps rounding from pushing asin out of its
    // domain. A direction of (0, -1, 1) gives down = 45, so the upper arm is pitched to -45.
    const float down = glm::degrees(std::asin(std::clamp(-d.y, -1.0f, 1.0f)));
    // A hanging arm pitched by -90 points ahead; more pitch lowers it toward the target.
    BodyPose aimed = pose;
    aimed[B::RightUpperArm] = Euler(-90 + down, yaw);
    aimed[B::RightLowerArm] = Euler(0);
    aimed[B::Head] = Euler(down * 0.5f, yaw * 0.5f);
    const float w = std::clamp(aimWeight, 0.0f, 1.0f);
    for (HumanoidBone b : {B::RightUpperArm, B::RightLowerArm, B::Head})
        pose[b] = glm::slerp(pose[b], aimed[b], w);
    // The support hand crosses in front of the chest toward the weapon.
    const Quaternion reachUpper = Euler(-80 + down, yaw + 35);
    const Quaternion reachLower = Euler(-35);
    // The left arm has its own weight, so it can let go of the weapon while the right arm keeps
    // aiming.
    const float r = std::clamp(reachWeight, 0.0f, 1.0f);
    pose[B::LeftUpperArm] = glm::slerp(pose[B::LeftUpperArm], reachUpper, r);
    pose[B::LeftLowerArm] = glm::slerp(pose[B::LeftLowerArm], reachLower, r);
}

}  // namespace platform
