#pragma once

#include "core/instance_slot.h"
#include "core/look_settings.h"
#include "core/state_machine.h"
#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/layer_mask.h"
#include "platform/scene/ref.h"
#include "player/aim_states.h"
#include "weapons/holder_aim.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Animator;
class Camera;
class FollowCamera;
class GameObject;
class Input;
}  // namespace platform

namespace game {

class PlayerHealth;

// Turns the player and the camera with swipes that begin on the right half of the screen, zooms between the
// hip and aimed fields of view, and keeps the aim point on whatever lies under the screen centre. The body's
// yaw and the pivot's pitch are written after every frame's steps, so the camera rig sees this frame's look.
class AimStateManager : public HolderAim {
  public:
    static inline InstanceSlot<AimStateManager> instance{"AimStateManager"};

    std::unique_ptr<HipFireState> Hip;
    std::unique_ptr<AimState> Aim;

    float mouseSense = 1;      // degrees per pixel of swipe at the player's sensitivity 1
    float padLookSpeed = 150;  // degrees per second with the pad's look stick pushed fully, at sensitivity 1
    LookSettings look;         // the player's saved choice, read when the scene starts
    float maxY = 60;           // pitch limit, both ways
    float xAxis = 0;           // yaw, unbounded
    float yAxis = 0;           // pitch; positive looks down
    platform::Ref<platform::GameObject> camFollowPos;
    platform::Ref<platform::Animator> anim;
    platform::Ref<PlayerHealth> health;
    platform::Ref<platform::FollowCamera> vCam;
    float aimFov = 40;
    float hipFov = 0;  // the follow camera's field of view on the first frame
    float currentFov = 0;
    float fovSmoothSpeed = 10;
    platform::Ref<platform::GameObject> aimPos;
    float aimSmoothSpeed = 20;
    platform::LayerMask aimMask{};
    platform::Vector2 screenCentre{0, 0};
    platform::Ref<platform::Camera> mainCam;
    platform::Vector2 lastTouchPosition{0, 0};
    int activeTouchId = -1;
    bool isAiming = false;

    void Describe(platform::Fields& f) override;
    // The parameters it sets must be in the controllers below it.
    void CheckSurroundings(std::vector<std::string>& errors) const override;

    BaseState* currentState() const { return machine_.currentState(); }
    void SwitchState(BaseState& state) { machine_.SwitchState(state); }
    bool ready() const { return ready_; }
    bool IsAiming() const override { return Aim && currentState() == Aim.get(); }
    platform::GameObject* AimPoint() const override { return aimPos.get(); }

  protected:
    void Awake() override { instance.Overwrite(this); }
    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void TouchLook();
    void PadLook();
    void Zoom();
    void MoveAimPoint();

    StateMachine machine_;
    platform::Input* input_ = nullptr;
    bool ready_ = false;
};

}  // namespace game
