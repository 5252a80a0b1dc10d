#include "core/pad_rumble.h"

#include "core/event_manager.h"
#include "core/look_settings.h"
#include "core/player_car_source.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace game {

platform::RumbleRequest PadRumble::Shape(RumbleEffect effect, float strength) {
    platform::RumbleRequest r;
    switch (effect) {
        // A blow: both motors, long enough to notice through the firing.
        case RumbleEffect::HitTaken:
            r = {0.55f, 0.8f, 0.22f};
            break;
        // A kick in the hands, short enough that a rifle's 0.1 s between shots still reads as shots.
        case RumbleEffect::GunShot:
            r = {0.2f, 0.55f, 0.06f};
            break;
        // A heavy thud, mostly the low motor.
        case RumbleEffect::CarCrash:
            r = {1.0f, 0.45f, 0.35f};
            break;
        // A bump under the wheels, softer and shorter than a crash.
        case RumbleEffect::RunDown:
            r = {0.7f, 0.3f, 0.25f};
            break;
    }
    const float k = std::clamp(strength, 0.0f, 1.0f);
    r.low *= k;
    r.high *= k;
    return r;
}

void PadRumble::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("crashSpeedChange", crashSpeedChange);
    f("fullCrashSpeedChange", fullCrashSpeedChange);
    f("crashQuiet", crashQuiet);
}

void PadRumble::Awake() {
    instance.Overwrite(this);
}

void PadRumble::OnEnable() {
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnPlayerHurt.Add(this, &PadRumble::OnPlayerHurt);
}

void PadRumble::OnDisable() {
    if (EventManager* bus = EventManager::instance.TryGet())
        bus->OnPlayerHurt.Remove(this, &PadRumble::OnPlayerHurt);
}

bool PadRumble::Play(RumbleEffect effect, float strength) {
    platform::Input& input = engine().Service<platform::Input>();
    if (!input.padInUse() || !LookSettings::RumbleOn()) return false;
    return input.Rumble(Shape(effect, strength));
}

void PadRumble::Update() {
    WatchCar();
}

void PadRumble::WatchCar() {
    const PlayerCarSource* seat = PlayerCarSource::source.TryGet();
    platform::GameObject* car = seat ? seat->PlayerCar() : nullptr;
    if (car != car_.get()) {
        // Getting in is no crash: the first frame in a car only takes its velocity.
        car_ = platform::Ref<platform::GameObject>(car);
        haveVelocity_ = false;
    }
    // The car's body is on the car itself (the vehicle controller drives that one).
    const platform::Rigidbody* body = car ? car->GetComponent<platform::Rigidbody>() : nullptr;
    if (!body) return;
    const platform::Vector3 velocity = body->velocity();
    const float change = glm::length(velocity - lastVelocity_);
    const bool had = haveVelocity_;
    lastVelocity_ = velocity;
    haveVelocity_ = true;
    const double now = platform::Time::realtimeSinceStartup();
    if (!had || change < crashSpeedChange || now < quietUntil_) return;
    quietUntil_ = now + crashQuiet;
    // Even the lightest crash is a bump the hands notice.
    Play(RumbleEffect::CarCrash,
         std::clamp(change / std::max(fullCrashSpeedChange, crashSpeedChange), kLightestCrash, 1.0f));
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::PadRumble)
