#include "player/aim_state_manager.h"

#include "core/anim_params.h"
#include "core/animator_checks.h"
#include "core/touch_layout.h"
#include "platform/anim/animator.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "player/player_health.h"

#include <algorithm>

namespace game {

using platform::Vector2;
using platform::Vector3;

namespace {
float EaseFactor(float rate) {
    return std::clamp(rate * platform::Time::deltaTime(), 0.0f, 1.0f);
}
}  // namespace

void AimStateManager::CheckSurroundings(std::vector<std::string>& errors) const {
    RequireAnimatorParameters(*this, {anim_params::kAiming}, errors);
}

void AimStateManager::Describe(platform::Fields& f) {
    f("mouseSense", mouseSense);
    f("padLookSpeed", padLookSpeed);
    f("touchSensitivity", look.touchSensitivity);
    f("invertY", look.invertY);
    f("maxY", maxY);
    f("xAxis", xAxis);
    f("yAxis", yAxis);
    f("camFollowPos", camFollowPos);
    f("aimFov", aimFov);
    f("hipFov", hipFov);
    f("currentFov", currentFov);
    f("fovSmoothSpeed", fovSmoothSpeed);
    f("aimPos", aimPos);
    f("aimSmoothSpeed", aimSmoothSpeed);
    f("aimMask", aimMask);
    f("screenCentre", screenCentre);
    f("lastTouchPosition", lastTouchPosition);
    f("activeTouchId", activeTouchId);
    f("isAiming", isAiming);
}

void AimStateManager::Start() {
    Hip = std::make_unique<HipFireState>(*this);
    Aim = std::make_unique<AimState>(*this);
    look = LookSettings::Load();
    vCam =
        platform::Ref<platform::FollowCamera>(gameObject().GetComponentInChildren<platform::FollowCamera>());
    anim = platform::Ref<platform::Animator>(gameObject().GetComponentInChildren<platform::Animator>());
    health = platform::Ref<PlayerHealth>(gameObject().GetComponent<PlayerHealth>());
    input_ = &engine().Service<platform::Input>();
    // The movement manager reports a missing animation controller; without one the player stays inert.
    const char* missing = !vCam     ? "a FollowCamera among its children"
                          : !health ? "a PlayerHealth on the object"
                                    : nullptr;
    if (missing) {
        platform::Log::Error("{}: AimStateManager needs {}; the player stays still", gameObject().Path(),
                             missing);
        return;
    }
    if (!anim) return;
    hipFov = vCam->fieldOfView;
    ready_ = true;
    SwitchState(*Hip);
    screenCentre = Vector2(engine().screenWidth() / 2, engine().screenHeight() / 2);
    mainCam = platform::Ref<platform::Camera>(platform::Camera::MainOf(engine()));
}

void AimStateManager::Update() {
    if (!ready_ || health->isDead) return;
    TouchLook();
    PadLook();
    Zoom();
    MoveAimPoint();
    machine_.UpdateCurrent();
}

void AimStateManager::TouchLook() {
    const std::vector<platform::Touch>& touches = input_->touches();
    if (touches.empty()) return;
    // A paused game (the pause menu, the touch layout mode) is not looked around in: fingers there are
    // working the menu.
    if (engine().time().timeScale() == 0) {
        activeTouchId = -1;
        return;
    }
    const int halfWidth = engine().screenWidth() / 2;
    // Left-handed play mirrors the screen: the stick is on the right, so the look side is the left.
    const bool lookOnLeft = TouchLayout::SavedLeftHanded();
    for (const platform::Touch& touch : touches) {
        // Only a touch that begins on the look side of the middle column while none is tracked steers the
        // look.
        const bool onLookSide = lookOnLeft ? touch.position.x < halfWidth : touch.position.x > halfWidth;
        if (touch.phase == platform::TouchPhase::Began && activeTouchId == -1 && onLookSide) {
            activeTouchId = touch.fingerId;
            lastTouchPosition = touch.position;
        }
        if (touch.fingerId != activeTouchId) continue;
        if (touch.phase == platform::TouchPhase::Moved || touch.phase == platform::TouchPhase::Stationary) {
            const Vector2 d = touch.position - lastTouchPosition;
            lastTouchPosition = touch.position;
            const Vector2 turn = look.TouchTurn(d, mouseSense);
            xAxis += turn.x;
            yAxis = std::clamp(yAxis + turn.y, -maxY, maxY);
        }
        if (touch.phase == platform::TouchPhase::Ended || touch.phase == platform::TouchPhase::Canceled) {
            activeTouchId = -1;
        }
    }
}

// Real time: the view turns as fast in a slow-motion moment, and not at all while the game stands still
// under a menu (the stick drives the menu then).
void AimStateManager::PadLook() {
    const platform::Gamepad& pad = input_->pad();
    if (!pad.connected() || platform::Time::timeScale() == 0) return;
    const Vector2 turn = look.PadTurn(pad.rightStick(), padLookSpeed * platform::Time::unscaledDeltaTime());
    xAxis += turn.x;
    yAxis = std::clamp(yAxis + turn.y, -maxY, maxY);
}

void AimStateManager::Zoom() {
    const float fov = vCam->fieldOfView;
    vCam->fieldOfView = fov + (currentFov - fov) * EaseFactor(fovSmoothSpeed);
}

void AimStateManager::MoveAimPoint() {
    platform::Camera* cam = mainCam.get();
    platform::GameObject* point = aimPos.get();
    if (!cam || !point) return;
    const platform::Ray ray = cam->ScreenPointToRay(Vector3(screenCentre, 0));
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(ray.origin, ray.direction, &hit, platform::Physics::kInfinity, aimMask))
        return;
    platform::Transform& t = point->transform();
    const Vector3 p = t.position();
    t.SetPosition(p + (hit.point - p) * EaseFactor(aimSmoothSpeed));
}

void AimStateManager::LateUpdate() {
    // Also while dead: the view freezes on the last look instead of drifting.
    if (!ready_) return;
    if (platform::GameObject* pivot = camFollowPos.get()) {
        const Vector3 e = pivot->transform().localEulerAngles();
        pivot->transform().SetLocalEulerAngles(Vector3(yAxis, e.y, e.z));
    }
    const Vector3 e = transform().eulerAngles();
    transform().SetEulerAngles(Vector3(e.x, xAxis, e.z));
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::AimStateManager)
