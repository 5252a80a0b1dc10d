#pragma once

#include "platform/scene/engine_service.h"

#include <cstddef>
#include <vector>

namespace platform {

class Animator;
class Engine;
class HumanoidPoser;

// Advances every running animator in the frame's animation phase (in the order they were enabled), then
// writes the body poses from the states they reached.
class AnimationService : public EngineService {
  public:
    explicit AnimationService(Engine&) {}

    void Add(Animator& animator) { animators_.push_back(&animator); }
    void Remove(Animator& animator) { Drop(animators_, &animator); }
    void Add(HumanoidPoser& poser) { posers_.push_back(&poser); }
    void Remove(HumanoidPoser& poser) { Drop(posers_, &poser); }
    size_t animatorCount() const;

    void RunPhase(FramePhase phase, double dt) override;

  private:
    // Removal only blanks the slot while a step walks the list; Compact closes the gaps afterwards.
    template <class T>
    void Drop(std::vector<T*>& list, T* item) {
        for (auto& slot : list) {
            if (slot == item) slot = nullptr;
        }
        if (!stepping_) std::erase(list, nullptr);
    }

    std::vector<Animator*> animators_;
    std::vector<HumanoidPoser*> posers_;
    bool stepping_ = false;
};

}  // namespace platform
