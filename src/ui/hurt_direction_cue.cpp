#include "ui/hurt_direction_cue.h"

#include "core/event_manager.h"
#include "platform/render/camera.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "player/player_health.h"

#include <cmath>

namespace game {

void HurtDirectionCue::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("marker", marker);
    f("radius", radius);
    f("barSize", barSize);
    f("showSeconds", showSeconds);
}

// Never withdrawn: the cue lives exactly as long as the play scene and its board.
void HurtDirectionCue::Start() {
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnPlayerHurt.Add(this, &HurtDirectionCue::OnPlayerHurtRaised);
}

// The bus tells of the hit before the health changes, while the player's health still knows its source.
void HurtDirectionCue::OnPlayerHurtRaised() {
    platform::UiImage* image = marker.get();
    const PlayerHealth* health = PlayerHealth::instance.TryGet();
    if (!image || !health || !health->damageSource()) return;
    if (!health->gameObject().activeInHierarchy()) return;  // in a car the player's body is put away
    // The view's heading on the ground: the camera's where there is one, else the player's own.
    const platform::Camera* camera = platform::Camera::main();
    const platform::Vector3 forward3 = camera ? camera->forward() : health->transform().forward();
    const platform::Vector3 toSource = *health->damageSource() - health->transform().position();
    const float fx = forward3.x, fz = forward3.z;
    const float ahead = toSource.x * fx + toSource.z * fz;
    const float right = toSource.x * fz - toSource.z * fx;  // +X is right of +Z
    const float length = std::hypot(ahead, right);
    if (length < 1e-4f || std::hypot(fx, fz) < 1e-4f) return;  // straight above or below: no side to show
    if (auto* rect = image->gameObject().GetComponent<platform::RectTransform>()) {
        rect->anchoredPosition = platform::Vector2(right, ahead) / length * radius;
        const bool across = std::abs(ahead) >= std::abs(right);
        rect->sizeDelta = across ? barSize : platform::Vector2(barSize.y, barSize.x);
    }
    platform::Tween::Kill(*image);
    image->gameObject().SetActive(true);
    image->SetAlpha(1);
    platform::Ref<platform::UiImage> shown(image);
    platform::Tween::Fade(*image, 0, showSeconds).OnComplete([shown] {
        if (platform::UiImage* i = shown.get()) i->gameObject().SetActive(false);
    });
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::HurtDirectionCue)
