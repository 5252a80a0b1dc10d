#pragma once

#include "platform/scene/game_call_guard.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Behaviour;

// Every attached behaviour in creation order (the order of their frame steps), plus those waiting for Start.
// Removal leaves a hole that is closed at the end of the frame, so indices stay valid while a step runs.
class BehaviourList {
  public:
    void Add(Behaviour& b);
    void Remove(Behaviour& b);
    void QueueStart(Behaviour& b, uint64_t frame);
    // Step 5: Start for every queued behaviour that was enabled before this frame and is still running.
    void RunStarts(uint64_t frame);
    void Compact();

    // Runs `step` on every started, running behaviour in creation order. A throw is handed to the guard as
    // `call` and the loop goes on with the next behaviour: the try block wraps the whole loop, so a step
    // that does not throw pays nothing for it.
    template <class F>
    void ForEachRunning(GameCall call, F&& step) {
        // Behaviours added during the loop have not started, so they are skipped until the next frame.
        const size_t n = items_.size();
        size_t i = 0;
        while (i < n) {
            try {
                for (; i < n; ++i) {
                    Behaviour* b = items_[i];
                    if (b && Runs(*b)) step(*b);
                }
            } catch (...) {
                GameCallGuard::Failed(TrackableAt(i), call);
                ++i;
            }
        }
    }
    size_t size() const { return items_.size() - holes_; }

  private:
    static bool Runs(const Behaviour& b);
    // The behaviour at `i` as the guard sees it (nullptr once it left the list).
    const Trackable* TrackableAt(size_t i) const;
    std::vector<Behaviour*> items_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> dueStart_, laterStart_;
    size_t holes_ = 0;
};

}  // namespace platform
