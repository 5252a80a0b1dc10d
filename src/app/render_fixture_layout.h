#pragma once

#include "platform/math/types.h"

// Where things stand in the "RenderFixture" scene. The window test reads its screenshot and checks the pixels
// where these should appear, working the screen positions out with its own lens arithmetic.
namespace app::render_fixture {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

constexpr platform::Vector3 kCameraPosition{0, 3, -10};
constexpr float kCameraPitch = 10;  // degrees, looking down along +Z
constexpr float kFieldOfView = 60;
constexpr platform::Color kSky{0.4f, 0.6f, 0.9f, 1};

constexpr platform::Vector3 kSunEuler{50, -60, 0};
constexpr platform::Color kGround{0.25f, 0.55f, 0.2f, 1};
constexpr float kGroundScale = 10;  // the 10 m plane, ten times

constexpr platform::Vector3 kBoxCentre{-2.5f, 1, 0};
constexpr float kBoxSize = 2;
constexpr platform::Color kBoxColor{0.9f, 0.1f, 0.1f, 1};

constexpr platform::Vector3 kCharacterFeet{2.5f, 0, 0};
constexpr platform::Vector3 kCharacterChest{2.5f, 1.32f, 0};
constexpr platform::Color kCharacterColor{0.1f, 0.2f, 0.9f, 1};

// Ground points in and out of the box's shadow (sun from kSunEuler).
constexpr platform::Vector3 kShadowedGround{-4.5f, 0, 0.3f};
constexpr platform::Vector3 kLitGround{-4.5f, 0, -3.5f};
// A pillar behind the camera, out of its view, whose shadow reaches the ground in view at kPillarShadow
// (14 m from its foot along the sun's way; its 18 m reach 15 m, short of kLitGround).
constexpr platform::Vector3 kPillarCentre{11.1f, 9, -12};
constexpr platform::Vector3 kPillarSize{1, 18, 1};
constexpr platform::Vector3 kPillarShadow{-1, 0, -5};

// Overlay quads, pixels from the bottom-left.
// "Text": a 4-texel stripe image white, black, white, black across the quad.
constexpr platform::Vector2 kTextMin{40, 640};
constexpr platform::Vector2 kTextMax{440, 690};
// "Button": solid.
constexpr platform::Vector2 kButtonMin{1040, 40};
constexpr platform::Vector2 kButtonMax{1240, 120};
constexpr platform::Color kButtonColor{1, 0.8f, 0, 1};
// A half-transparent white veil over the sky.
constexpr platform::Vector2 kVeilMin{600, 560};
constexpr platform::Vector2 kVeilMax{700, 610};
constexpr platform::Color kVeilColor{1, 1, 1, 0.5f};

// An inset view straight down on the box, orthographic, in the top-right corner over the sky: screen right is
// world +X and screen up world +Z; kInsetMetres across.
constexpr platform::Vector2 kInsetMin{1060, 500};
constexpr platform::Vector2 kInsetMax{1260, 700};
constexpr float kInsetHeight = 20;  // metres above the box's centre
constexpr float kInsetMetres = 10;

}  // namespace app::render_fixture
