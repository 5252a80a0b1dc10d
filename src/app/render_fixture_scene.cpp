/*
 * Builds a fixed scene whose geometry comes from the constants in render_fixture_layout.h, so that
 * a picture of it can be checked against the same numbers. BuildRenderFixtureScene raises the
 * quality level, then hands the engine a camera, a sun, three meshes, a posed figure and an
 * overlay object. The overlay object's behaviour adds its quads and an inset view to the engine's
 * draw lists each time LateUpdate runs.
 */
#include "app/built_in_scenes.h"
#include "app/render_fixture_layout.h"
#include "platform/anim/humanoid_pose.h"
#include "platform/render/camera.h"
#include "platform/render/humanoid_renderer.h"
#include "platform/render/inset_view_list.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/overlay_draw_list.h"
#include "platform/render/quality_settings.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <glm/gtc/quaternion.hpp>

namespace app {
namespace {

using namespace platform;
namespace fx = render_fixture;

// Stands in for the UI: puts a text-like and a button-like quad over the view every frame, and a mini-map
// like inset view.
class FixtureOverlay : public Behaviour {
  public:
    FixtureOverlay() {
        stripes_.width = 4;
        stripes_.height = 1;
        // One row of four RGBA texels, so this must hold 4 x 1 x 4 = 16 bytes. The quad is 400
        // pixels wide, which makes each stripe 100 pixels.
        stripes_.rgba = {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255};
        stripes_.version = 1;
    }
    void LateUpdate() override {
        auto& list = engine().Service<OverlayDrawList>();
        OverlayQuad text;
        text.min = fx::kTextMin;
        text.max = fx::kTextMax;
        // The quad holds a pointer to the member image, so this component has to outlive the
        // list's use of the quad.
        text.image = &stripes_;
        list.Add(text);
        OverlayQuad button;
        button.min = fx::kButtonMin;
        button.max = fx::kButtonMax;
        button.color = fx::kButtonColor;
        list.Add(button);
        OverlayQuad veil;
        veil.min = fx::kVeilMin;
        veil.max = fx::kVeilMax;
        veil.color = fx::kVeilColor;
        list.Add(veil);
        InsetView map;
        map.min = fx::kInsetMin;
        map.max = fx::kInsetMax;
        map.position = fx::kBoxCentre + Vector3(0, fx::kInsetHeight, 0);
        // A quarter turn about X swings the view from +Z to straight down and its up direction
        // from +Y to +Z.
        map.rotation = glm::angleAxis(glm::radians(90.0f), Vector3(1, 0, 0));
        // Half of 10 m is 5. The inset is 200 pixels high, so a metre takes 20 pixels and the 2 m
        // box 40.
        map.orthographicHalfHeight = fx::kInsetMetres / 2;
        engine().Service<InsetViewList>().Add(map);
    }

  private:
    Image stripes_;
};

}  // namespace

// Each object is set up in full before std::move gives it to the engine, because the local pointer
// is empty afterwards.
void BuildRenderFixtureScene(Engine& engine) {
    // Shadows are part of what the picture checks.
    engine.Service<QualitySettings>().SetLevel(2);

    auto camera = std::make_unique<GameObject>("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetLocalPosition(fx::kCameraPosition);
    // From 3 m up, a 10 degree pitch puts the middle of the picture on the ground about 17 m
    // ahead, near z = 7.
    camera->transform().SetLocalEulerAngles({fx::kCameraPitch, 0, 0});
    auto& cam = camera->AddComponent<Camera>();
    cam.fieldOfView = fx::kFieldOfView;
    cam.backgroundColor = fx::kSky;
    engine.AddRoot(std::move(camera));

    auto sun = std::make_unique<GameObject>("Sun");
    sun->transform().SetLocalEulerAngles(fx::kSunEuler);
    auto& light = sun->AddComponent<Light>();
    light.type = LightType::Directional;
    light.intensity = 1;
    engine.AddRoot(std::move(sun));

    engine.AddRoot(MakeMeshObject("Ground", PrimitiveType::Plane, {0, 0, 0},
                                  {fx::kGroundScale, 1, fx::kGroundScale}, fx::kGround));
    // Centre height 1 and size 2 rest the box on the ground, as 9 and 18 do for the pillar.
    engine.AddRoot(
        MakeMeshObject("Box", PrimitiveType::Box, fx::kBoxCentre, Vector3(fx::kBoxSize), fx::kBoxColor));
    engine.AddRoot(MakeMeshObject("Pillar", PrimitiveType::Box, fx::kPillarCentre, fx::kPillarSize,
                                  {0.6f, 0.6f, 0.6f, 1}));

    auto character = std::make_unique<GameObject>("Character");
    character->transform().SetLocalPosition(fx::kCharacterFeet);
    auto& pose = character->AddComponent<HumanoidPose>();
    // Waving: the right arm up and out, the left forearm bent.
    pose[HumanoidBone::RightUpperArm] = glm::angleAxis(glm::radians(150.0f), Vector3(0, 0, 1));
    pose[HumanoidBone::LeftLowerArm] = glm::angleAxis(glm::radians(-60.0f), Vector3(1, 0, 0));
    auto& body = character->AddComponent<HumanoidRenderer>();
    body.bodyColor = fx::kCharacterColor;
    engine.AddRoot(std::move(character));

    auto ui = std::make_unique<GameObject>("Overlay");
    ui->AddComponent<FixtureOverlay>();
    engine.AddRoot(std::move(ui));
}

}  // namespace app
