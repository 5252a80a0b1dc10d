#pragma once

#include "platform/math/types.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_record.h"

#include <functional>
#include <memory>

namespace platform {

class GameObject;
class Graphic;
class Trackable;

// A handle to a running tween, made by the factories below on the current engine's TweenService:
//     Tween::Scale(panel, 1, 0.3f).SetEase(Ease::OutBack).OnComplete([this] { ... });
// Every tween belongs to a target object and dies with it (without completing). The start value is read at
// the tween's first step (after its delay), so chained tweens start from where the previous one ended.
// Defaults: out-quad easing, no delay, game time. A handle to a finished tween reads inactive and ignores
// calls, so keeping one is always safe.
class Tween {
  public:
    Tween() = default;

    // A float through a getter and setter, or in place; `owner` is what the tween dies with (may be null for
    // a value that outlives every frame, e.g. a member of a service).
    static Tween To(const Trackable* owner, std::function<float()> get, std::function<void(float)> set,
                    float end, float duration);
    static Tween To(const Trackable* owner, float& value, float end, float duration);
    // The graphic's colour alpha.
    static Tween Fade(Graphic& graphic, float alpha, float duration);
    // World position, or one world axis (0 x, 1 y, 2 z).
    static Tween Move(GameObject& object, Vector3 position, float duration);
    static Tween MoveAxis(GameObject& object, int axis, float value, float duration);
    static Tween MoveX(GameObject& o, float x, float d) { return MoveAxis(o, 0, x, d); }
    static Tween MoveY(GameObject& o, float y, float d) { return MoveAxis(o, 1, y, d); }
    static Tween MoveZ(GameObject& o, float z, float d) { return MoveAxis(o, 2, z, d); }
    // Uniform local scale.
    static Tween Scale(GameObject& object, float scale, float duration);
    // Shakes the local scale by up to `punch` and returns exactly to where it started: `vibrato` swings,
    // each opposite swing `elasticity` (0..1) as large as the forward one, dying out over the duration.
    static Tween PunchScale(GameObject& object, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);

    // Kills every tween of `target`; `complete` jumps them to their end and runs their OnComplete first.
    static int Kill(const Trackable& target, bool complete = false);

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // true: runs on real time, also under time scale 0 (pause menus).
    Tween& SetUpdate(bool realTime);
    // Runs once, after the last value is written. Not run when the tween is killed or its target dies.
    Tween& OnComplete(std::function<void()> callback);

    bool IsActive() const;
    // Stops now; with `complete`, the end value is written and OnComplete runs.
    void Kill(bool complete = false);

  private:
    explicit Tween(std::shared_ptr<TweenRecord> record) : record_(record) {}
    static Tween Make(const Trackable* target, std::function<void()> begin, std::function<void(float)> apply,
                      float duration);
    TweenRecord* live() const;

    std::weak_ptr<TweenRecord> record_;
};

}  // namespace platform
