#pragma once

#include "platform/scene/trackable.h"
#include "platform/sequence/sequence.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class TimeState;

// A handle to a started sequence. Stopping through a handle is safe after the sequence ended.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

enum class SequenceWait { None, GameTime, RealTime, NextFrame, Until };

// One started sequence: its coroutine chain, the frame of it that waits, and what it waits for.
struct SequenceRun {
    uint64_t id = 0;
    const Trackable* owner = nullptr;
    LifeTokenPtr ownerToken;
    Sequence::Handle root;
    std::coroutine_handle<> leaf;
    SequenceWait wait = SequenceWait::None;
    double until = 0;
    uint64_t waitFrame = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool stopRequested = false;
    class SequenceRunner* runner = nullptr;
};

// Runs the sequences of every behaviour (frame step 7, after the scheduled calls).
class SequenceRunner {
  public:
    explicit SequenceRunner(const TimeState& time) : time_(time) {}
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Runs the sequence at once until its first wait. An empty or finished sequence gives an empty handle.
    SequenceHandle Start(const Trackable& owner, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopAllOf(const Trackable& owner);
    bool IsRunning(SequenceHandle handle) const;
    size_t runningCount() const;

    // Resumes every sequence whose wait is over; drops those whose owner is gone.
    void Tick();

    // Called by the awaitables.
    void SetWait(SequenceRun& run, SequenceWait wait, double seconds, std::function<bool()> predicate = {});

  private:
    void Resume(SequenceRun& run);
    bool Due(const SequenceRun& run) const;
    void Finish(size_t index);

    const TimeState& time_;
    std::vector<std::unique_ptr<SequenceRun>> runs_;
    // Finished runs, cleared, for the next Start: a sequence started often takes nothing from the heap.
    std::vector<std::unique_ptr<SequenceRun>> spare_;
    uint64_t nextId_ = 1;
};

}  // namespace platform
