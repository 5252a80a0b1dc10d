/*
 * Steps the registered animators, then the posers, so that poses are built from this frame's
 * states. Both lists may change during the walk.
 */
#include "platform/anim/animation_service.h"

#include "platform/anim/animator.h"
#include "platform/anim/humanoid_poser.h"

#include <algorithm>

namespace platform {

size_t AnimationService::animatorCount() const {
    // Slots blanked during a step are not counted.
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationService::RunPhase(FramePhase phase, double dt) {
    if (phase != FramePhase::Animation) return;
    stepping_ = true;
    // Animators enabled by a clip event this frame start moving next frame.
    const size_t animatorsNow = animators_.size();
    // Walks by index because an Add may reallocate the list; a null slot was removed during this
    // step.
    for (size_t i = 0; i < animatorsNow; ++i) {
        if (Animator* a = animators_[i]) a->Advance(static_cast<float>(dt));
    }
    // Read after the animators ran, so a poser they enabled is posed this same frame.
    const size_t posersNow = posers_.size();
    for (size_t i = 0; i < posersNow; ++i) {
        if (HumanoidPoser* p = posers_[i]) p->UpdatePose(static_cast<float>(dt));
    }
    stepping_ = false;
    std::erase(animators_, nullptr);
    std::erase(posers_, nullptr);
}

}  // namespace platform
