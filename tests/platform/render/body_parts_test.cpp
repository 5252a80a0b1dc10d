#include "platform/anim/humanoid_pose.h"
#include "platform/render/car_renderer.h"
#include "platform/render/humanoid_renderer.h"
#include "platform/render/humanoid_skeleton.h"
#include "platform/render/overlay_draw_list.h"
#include "platform/scene/engine.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace platform {
namespace {

Vector3 Origin(const Matrix4& m) {
    return Vector3(m[3]);
}
// Where the far end of a limb piece is (the unit meshes span -1..1 in height for capsules).
Vector3 LimbEnd(const BodyPart& part) {
    return Vector3(part.model * Vector4(0, -1, 0, 1));
}

TEST(HumanoidSkeleton, RestPoseStandsOnTheGroundAtItsHeight) {
    for (float height : {1.8f, 1.2f}) {
        HumanoidPose pose;
        pose.height = height;
        HumanoidSkeleton::Parts parts;
        HumanoidSkeleton::Compute(&pose, {1, 1, 1, 1}, {1, 0, 0, 1}, parts);
        const BodyPart& head = parts[static_cast<size_t>(HumanoidBone::Head)];
        const float headTop = Vector3(head.model * Vector4(0, 0.5f, 0, 1)).y;
        EXPECT_NEAR(headTop, height, 0.03f * height);
        const float foot = LimbEnd(parts[static_cast<size_t>(HumanoidBone::LeftLowerLeg)]).y;
        EXPECT_NEAR(foot, 0, 0.02f * height);
        EXPECT_EQ(head.color, (Color{1, 0, 0, 1}));
        // The character faces +Z: its left side is on -X.
        EXPECT_LT(Origin(parts[static_cast<size_t>(HumanoidBone::LeftUpperArm)].model).x, 0);
    }
}

TEST(HumanoidSkeleton, BoneRotationsMoveTheirChildrenAndTheHipsOffsetMovesEverything) {
    HumanoidPose pose;
    HumanoidSkeleton::Parts rest;
    HumanoidSkeleton::Compute(&pose, {}, {}, rest);
    // Arm straight forward: a quarter turn about -X swings a hanging arm towards +Z.
    pose[HumanoidBone::RightUpperArm] = glm::angleAxis(glm::radians(-90.0f), Vector3(1, 0, 0));
    pose.hipsOffset = {0, -0.5f, 0};
    HumanoidSkeleton::Parts posed;
    HumanoidSkeleton::Compute(&pose, {}, {}, posed);
    const Vector3 restHand = LimbEnd(rest[static_cast<size_t>(HumanoidBone::RightLowerArm)]);
    const Vector3 hand = LimbEnd(posed[static_cast<size_t>(HumanoidBone::RightLowerArm)]);
    EXPECT_GT(hand.z, restHand.z + 0.5f);
    const Vector3 leftHand = LimbEnd(posed[static_cast<size_t>(HumanoidBone::LeftLowerArm)]);
    const Vector3 restLeft = LimbEnd(rest[static_cast<size_t>(HumanoidBone::LeftLowerArm)]);
    EXPECT_NEAR(leftHand.y, restLeft.y - 0.5f, 1e-4f);
    EXPECT_NEAR(leftHand.z, restLeft.z, 1e-4f);
}

// Each region wears its own colour, unset clothing falls back to the two base colours, and bulk broadens
// every piece but the head while the joints stay put.
TEST(HumanoidSkeleton, LookDressesEachRegionAndBulkBroadensTheBody) {
    Engine engine;
    auto o = std::make_unique<GameObject>("Character");
    auto& renderer = o->AddComponent<HumanoidRenderer>();
    renderer.bodyColor = {0, 0, 1, 1};
    renderer.skinColor = {1, 0.8f, 0.6f, 1};
    HumanoidSkeleton::Parts plain, dressed;
    HumanoidSkeleton::Compute(nullptr, renderer.look(), plain);
    HumanoidSkeleton::Parts twoColours;
    HumanoidSkeleton::Compute(nullptr, renderer.bodyColor, renderer.skinColor, twoColours);
    for (size_t i = 0; i < HumanoidSkeleton::kBoneCount; ++i) EXPECT_EQ(plain[i].color, twoColours[i].color);

    renderer.legColor = {0.1f, 0.1f, 0.1f, 1};
    renderer.sleeveColor = {0, 1, 0, 1};
    renderer.headColor = {1, 1, 0, 1};
    renderer.bulk = 1.5f;
    HumanoidSkeleton::Compute(nullptr, renderer.look(), dressed);
    auto part = [&](HumanoidBone b) -> const BodyPart& { return dressed[static_cast<size_t>(b)]; };
    const std::pair<HumanoidBone, Color> regions[] = {
        {HumanoidBone::Chest, renderer.bodyColor},           {HumanoidBone::LeftUpperArm, renderer.bodyColor},
        {HumanoidBone::RightLowerArm, renderer.sleeveColor}, {HumanoidBone::Hips, renderer.legColor},
        {HumanoidBone::LeftLowerLeg, renderer.legColor},     {HumanoidBone::Head, renderer.headColor},
    };
    for (const auto& [bone, color] : regions) EXPECT_EQ(part(bone).color, color) << static_cast<int>(bone);
    const auto width = [](const BodyPart& p) { return glm::length(Vector3(p.model[0])); };
    const auto chest = static_cast<size_t>(HumanoidBone::Chest),
               head = static_cast<size_t>(HumanoidBone::Head);
    EXPECT_NEAR(width(dressed[chest]), 1.5f * width(plain[chest]), 1e-4f);
    EXPECT_NEAR(width(dressed[head]), width(plain[head]), 1e-4f);
    EXPECT_EQ(Origin(dressed[chest].model), Origin(plain[chest].model));
}

TEST(CarRenderer, FrontWheelsSteerAndAllWheelsSpin) {
    Engine engine;
    auto o = std::make_unique<GameObject>("Car");
    auto& car = o->AddComponent<CarRenderer>();
    engine.AddRoot(std::move(o));
    CarRenderer::Parts straight;
    car.ComputeParts(straight);
    car.steerAngle = 30;
    car.wheelSpin = 90;
    CarRenderer::Parts turned;
    car.ComputeParts(turned);
    // The axle of a wheel is its cylinder's Y axis: straight it points along X.
    const auto axle = [](const BodyPart& p) { return glm::normalize(Vector3(p.model[1])); };
    EXPECT_NEAR(std::abs(axle(straight[2]).x), 1, 1e-5f);
    for (size_t i : {2u, 3u}) {
        const float angle = glm::degrees(std::acos(std::abs(glm::dot(axle(turned[i]), Vector3(1, 0, 0)))));
        EXPECT_NEAR(angle, 30, 1e-3f) << "front wheel " << i;
    }
    for (size_t i : {4u, 5u}) EXPECT_NEAR(std::abs(axle(turned[i]).x), 1, 1e-5f) << "rear wheel " << i;
    // Spin turns the wheel about its axle: a point on the rim moves, the centre stays.
    const Vector3 rim0 = Vector3(straight[4].model * Vector4(0.5f, 0, 0, 1));
    const Vector3 rim1 = Vector3(turned[4].model * Vector4(0.5f, 0, 0, 1));
    EXPECT_GT(glm::length(rim1 - rim0), 0.1f);
    EXPECT_NEAR(glm::length(Origin(turned[4].model) - Origin(straight[4].model)), 0, 1e-5f);
}

TEST(CarRenderer, TyresStandClearOfTheBodySidesSoTheirFacesNeverShareAPlane) {
    Engine engine;
    auto o = std::make_unique<GameObject>("Car");
    auto& car = o->AddComponent<CarRenderer>();
    engine.AddRoot(std::move(o));
    CarRenderer::Parts parts;
    car.ComputeParts(parts);
    const float bodySide = car.width * 0.5f;
    for (size_t i = 2; i < 6; ++i) {
        // The cylinder's caps are at y = +-1 in its own frame; the outer one is the one further from the
        // middle.
        const float a = std::abs(Vector3(parts[i].model * Vector4(0, 1, 0, 1)).x);
        const float b = std::abs(Vector3(parts[i].model * Vector4(0, -1, 0, 1)).x);
        EXPECT_GT(std::max(a, b), bodySide + 0.01f) << "wheel " << i;
    }
}

TEST(CarRenderer, BumpersAndLampsStandProudOfTheirEndsOfTheBody) {
    Engine engine;
    auto o = std::make_unique<GameObject>("Van");
    auto& car = o->AddComponent<CarRenderer>();
    car.length = 5;
    car.width = 2;
    car.bodyHeight = 1;
    engine.AddRoot(std::move(o));
    CarRenderer::Parts parts;
    car.ComputeParts(parts);
    // The part's extent along Z and X: the unit box's corners placed.
    const auto extent = [](const BodyPart& p, int axis, float sign) {
        float best = -1e9f;
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f})
                    best = std::max(best, sign * Vector3(p.model * Vector4(x, y, z, 1))[axis]);
        return best;
    };
    struct Case {
        size_t part;
        float end;  // +1 the front, -1 the back
        bool lamp;
    };
    const Case cases[] = {{6, 1, false}, {7, -1, false}, {8, 1, true},
                          {9, 1, true},  {10, -1, true}, {11, -1, true}};
    const float bodyEnd = car.length * 0.5f, bodySide = car.width * 0.5f;
    for (const Case& c : cases) {
        const BodyPart& p = parts[c.part];
        // Its outer face clear of the body's end (no shared plane to flicker), its inner face inside the
        // body.
        EXPECT_GT(extent(p, 2, c.end), bodyEnd + 0.01f) << "part " << c.part;
        EXPECT_LT(-extent(p, 2, -c.end), bodyEnd) << "part " << c.part;
        EXPECT_EQ(p.unlit, c.lamp) << "part " << c.part;
        if (c.lamp) {
            EXPECT_LT(extent(p, 0, 1), bodySide) << "lamp " << c.part << " within the body's width";
            EXPECT_EQ(p.color, c.end > 0 ? car.headlampColor : car.tailLampColor) << "lamp " << c.part;
        } else {
            EXPECT_GT(extent(p, 0, 1), bodySide + 0.01f) << "bumper " << c.part << " proud of the sides";
        }
    }
}

TEST(OverlayDrawList, ClearedAtTheEndOfEveryFrameEvenWithNothingDrawing) {
    Engine engine;
    auto& list = engine.Service<OverlayDrawList>();
    OverlayQuad quad;
    quad.max = {10, 10};
    list.Add(quad);
    EXPECT_EQ(list.quads().size(), 1u);
    engine.Frame(0.02);
    EXPECT_TRUE(list.quads().empty());
}

}  // namespace
}  // namespace platform
