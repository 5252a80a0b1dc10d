/*
 * Builds tweens out of closures and gives callers weak handles to them. The factories end in Make,
 * which registers a record with the current engine's TweenService; the service later runs begin
 * once to capture the start value, then apply with eased progress on each step. Handle calls go
 * through the weak reference and do nothing once the record is done or gone.
 */
#include "platform/tween/tween.h"

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/graphic.h"

#include <cmath>
#include <numbers>

namespace platform {

Tween Tween::Make(const Trackable* target, std::function<void()> begin, std::function<void(float)> apply,
                  float duration) {
    // The service holds the lasting reference; the returned handle keeps only a weak one, so
    // dropping the handle does not stop the tween.
    auto record = Engine::Current().Service<TweenService>().Add(target);
    record->begin = std::move(begin);
    record->apply = std::move(apply);
    record->duration = duration;
    return Tween(record);
}

Tween Tween::To(const Trackable* owner, std::function<float()> get, std::function<void(float)> set, float end,
                float duration) {
    // Shared because begin and apply are separate closures: the first writes the start, the second
    // reads it. From 4 to 10, e = 0.5 sets 7, and an overshooting e = 1.1 sets 10.6.
    auto start = std::make_shared<float>(0);
    return Make(
        owner, [start, get] { *start = get(); },
        [start, set, end](float e) { set(*start + (end - *start) * e); }, duration);
}

Tween Tween::To(const Trackable* owner, float& value, float end, float duration) {
    // The raw address must stay valid while the tween can run, so the value should live at least
    // as long as the owner. With a null owner, no death ends the tween.
    float* p = &value;
    return To(
        owner, [p] { return *p; }, [p](float v) { *p = v; }, end, duration);
}

Tween Tween::Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;  // guarded: the tween dies with the graphic
    return To(
        g, [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration);
}

Tween Tween::Move(GameObject& object, Vector3 position, float duration) {
    Transform* t = &object.transform();
    auto start = std::make_shared<Vector3>();
    return Make(
        &object, [t, start] { *start = t->position(); },
        [t, start, position](float e) { t->SetPosition(*start + (position - *start) * e); }, duration);
}

Tween Tween::MoveAxis(GameObject& object, int axis, float value, float duration) {
    Transform* t = &object.transform();
    // Out-of-range axes are clamped, not rejected: -1 moves x and 7 moves z.
    const int a = axis < 0 ? 0 : axis > 2 ? 2 : axis;
    return To(
        &object, [t, a] { return t->position()[a]; },
        [t, a](float v) {
            // Reads the position afresh on each step so the other two axes keep what other code
            // wrote; this lets MoveX and MoveY run together on one object.
            Vector3 p = t->position();
            p[a] = v;
            t->SetPosition(p);
        },
        value, duration);
}

Tween Tween::Scale(GameObject& object, float scale, float duration) {
    Transform* t = &object.transform();
    auto start = std::make_shared<Vector3>();
    return Make(
        &object, [t, start] { *start = t->localScale(); },
        [t, start, scale](float e) { t->SetLocalScale(*start + (Vector3(scale) - *start) * e); }, duration);
}

Tween Tween::PunchScale(GameObject& object, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* t = &object.transform();
    auto start = std::make_shared<Vector3>();
    // Counts half waves of the sine, at least one, so that a vibrato of 0 still moves.
    const float swings = static_cast<float>(vibrato < 1 ? 1 : vibrato);
    const float back = elasticity < 0 ? 0 : elasticity > 1 ? 1 : elasticity;
    return Make(
        &object, [t, start] { *start = t->localScale(); },
        [t, start, punch, swings, back](float e) {
            // With 10 swings, e = 0.05 gives 1 * 0.95 = 0.95 of the punch; e = 0.15 gives -0.85,
            // which an elasticity of 0.5 softens to -0.425.
            float wave = std::sin(std::numbers::pi_v<float> * swings * e) * (1 - e);
            if (wave < 0) wave *= back;
            // The wave is zero at the end, but sin(pi * n) is not exactly 0 in floats: land on the start.
            t->SetLocalScale(e >= 1 ? *start : *start + punch * wave);
        },
        duration);
}

int Tween::Kill(const Trackable& target, bool complete) {
    // Without a current engine this returns 0, whereas the factories require one.
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Service<TweenService>().Kill(target, complete) : 0;
}

// The temporary lock ends on return, so the pointer stays valid only while the service keeps the
// record. Use it at once and do not store it.
TweenRecord* Tween::live() const {
    auto r = record_.lock();
    return r && !r->done ? r.get() : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = live()) r->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The service counts this same field down, so a call during the wait replaces the time
    // remaining. After the first step it has no effect.
    if (TweenRecord* r = live(); r && !r->started) r->delay = seconds;
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    if (TweenRecord* r = live()) r->realTime = realTime;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // One callback is kept; a second call replaces the first.
    if (TweenRecord* r = live()) r->onComplete = std::move(callback);
    return *this;
}

bool Tween::IsActive() const {
    TweenRecord* r = live();
    // A dead target counts as inactive at once, even before the next tween phase marks the record
    // done.
    return r && (!r->target || r->targetToken.alive());
}

void Tween::Kill(bool complete) {
    // Keeps the record alive through Finish, whose callback may make the service drop it.
    auto r = record_.lock();
    if (!r || r->done) return;
    // A dead target is never completed, because apply would write through pointers into it.
    if (complete && (!r->target || r->targetToken.alive())) {
        TweenService::Finish(*r);
    } else {
        r->done = true;
    }
}

}  // namespace platform
