/*
 * Drives the sequences as chains of coroutines, one SequenceRun per started sequence. Start takes
 * over the coroutine and resumes it to its first wait; the awaitables store what they wait for
 * through SetWait, and Tick resumes the runs that Due finds ready. The run's leaf is the coroutine
 * to resume, so it moves to a child when one is awaited and back to the caller when the child
 * ends. A run that is executing is never destroyed by a stop: it is flagged, and the Start or Tick
 * that resumed it finishes it afterwards.
 */
#include "platform/sequence/sequence_runner.h"

#include "platform/scene/game_call_guard.h"
#include "platform/time/time_state.h"

#include <algorithm>

namespace platform {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // Control passes straight to the awaiting sequence, which becomes the leaf so that its next
    // wait resumes the right frame. After a stop request control goes back to Resume instead; the
    // root is then not done, which is why Start and Tick test stopRequested as well.
    if (p.continuation && !(p.runner && p.runner->stopRequested)) {
        if (p.runner) p.runner->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    // The whole run ends here: the sequences waiting on this one do not go on as if it had finished.
    if (runner) runner->stopRequested = true;
    // The token is tested before the raw owner pointer is used, as the owner may have been
    // destroyed while its sequence ran.
    const Trackable* owner = runner && runner->ownerToken.alive() ? runner->owner : nullptr;
    GameCallGuard::Failed(owner, GameCall::Sequence);
}

// The child joins the caller's run and starts at once, without a return to the runner. The run
// must be passed on here because the child's own waits reach the runner through it.
std::coroutine_handle<> Sequence::await_suspend(std::coroutine_handle<promise_type> caller) {
    promise_type& child = handle_.promise();
    child.runner = caller.promise().runner;
    child.continuation = caller;
    if (child.runner) child.runner->leaf = handle_;
    return handle_;
}

namespace {
SequenceRun& RunOf(Sequence::Handle h) {
    return *h.promise().runner;
}
}  // namespace

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    RunOf(h).runner->SetWait(RunOf(h), SequenceWait::GameTime, seconds);
}
void WaitRealtime::await_suspend(Sequence::Handle h) const {
    RunOf(h).runner->SetWait(RunOf(h), SequenceWait::RealTime, seconds);
}
void NextFrame::await_suspend(Sequence::Handle h) const {
    RunOf(h).runner->SetWait(RunOf(h), SequenceWait::NextFrame, 0);
}
void Until::await_suspend(Sequence::Handle h) {
    // await_ready has already tested the predicate in this frame, so from here on the run owns it
    // and Due asks it.
    RunOf(h).runner->SetWait(RunOf(h), SequenceWait::Until, 0, std::move(predicate));
}

SequenceRunner::~SequenceRunner() {
    for (auto& run : runs_) {
        // A coroutine handle owns nothing, so freeing the SequenceRun alone would leave its frames
        // behind.
        if (run->root) run->root.destroy();
    }
}

void SequenceRunner::SetWait(SequenceRun& run, SequenceWait wait, double seconds,
                             std::function<bool()> predicate) {
    run.wait = wait;
    run.waitFrame = time_.frameCount();
    run.predicate = std::move(predicate);
    // The deadline is absolute: a wait of 0.5 begun at time 10 is over at 10.5. A wait of 0 is
    // over at the next check, while NextFrame also needs the frame count to have moved past
    // waitFrame.
    if (wait == SequenceWait::GameTime) run.until = time_.time() + seconds;
    if (wait == SequenceWait::RealTime) run.until = time_.realtimeSinceStartup() + seconds;
}

SequenceHandle SequenceRunner::Start(const Trackable& owner, Sequence sequence) {
    if (!sequence.valid()) return {};
    std::unique_ptr<SequenceRun> run;
    if (spare_.empty()) {
        run = std::make_unique<SequenceRun>();
    } else {
        run = std::move(spare_.back());
        spare_.pop_back();
    }
    run->id = nextId_++;
    run->owner = &owner;
    run->ownerToken = owner.lifeToken();
    run->root = sequence.Release();
    run->leaf = run->root;
    run->runner = this;
    // Must be set before the first resume, since an awaitable reached there looks up its run
    // through the promise.
    run->root.promise().runner = run.get();
    SequenceRun& ref = *run;
    runs_.push_back(std::move(run));
    const SequenceHandle handle{ref.id};
    Resume(ref);
    if (ref.root.done() || ref.stopRequested) {
        // The first stretch may have started or stopped other runs, so the index is searched for;
        // ref itself holds because the run lives on the heap, not in the vector.
        auto it = std::find_if(runs_.begin(), runs_.end(), [&](const auto& r) { return r.get() == &ref; });
        Finish(static_cast<size_t>(it - runs_.begin()));
        return {};
    }
    return handle;
}

// The old wait is cleared before resuming because the coroutine sets its next one during the call.
// The running flag makes Stop and StopAllOf defer while the coroutine is on the stack.
void SequenceRunner::Resume(SequenceRun& run) {
    run.wait = SequenceWait::None;
    run.predicate = nullptr;
    run.running = true;
    run.leaf.resume();
    run.running = false;
}

void SequenceRunner::Finish(size_t index) {
    // Taken out of the list before its frames are destroyed, so destructors that call back into
    // the runner no longer find it.
    std::unique_ptr<SequenceRun> run = std::move(runs_[index]);
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(index));
    if (run->root) run->root.destroy();
    *run = SequenceRun{};
    // The reset matters for reuse: Start does not clear stopRequested, and a flag left over would
    // end the next sequence at its first wait.
    spare_.push_back(std::move(run));
}

void SequenceRunner::Stop(SequenceHandle handle) {
    if (!handle) return;
    for (size_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i]->id != handle.id) continue;
        if (runs_[i]->running) {
            runs_[i]->stopRequested = true;  // destroyed when it next suspends
        } else {
            Finish(i);
        }
        return;
    }
}

void SequenceRunner::StopAllOf(const Trackable& owner) {
    // Goes backwards so that erasing a run does not skip its neighbour. The bound is tested again
    // because destroying a frame can run code that removes further runs.
    for (size_t i = runs_.size(); i-- > 0;) {
        if (i >= runs_.size() || runs_[i]->owner != &owner) continue;
        if (runs_[i]->running) {
            runs_[i]->stopRequested = true;
        } else {
            Finish(i);
        }
    }
}

bool SequenceRunner::IsRunning(SequenceHandle handle) const {
    return handle && std::any_of(runs_.begin(), runs_.end(),
                                 [&](const auto& r) { return r->id == handle.id && !r->stopRequested; });
}

size_t SequenceRunner::runningCount() const {
    return runs_.size();
}

bool SequenceRunner::Due(const SequenceRun& run) const {
    switch (run.wait) {
        case SequenceWait::GameTime:
            // The small margin accepts a clock that rounding left just short, such as
            // 0.9999999999999999 for a deadline of 1.0.
            return time_.time() >= run.until - 1e-9;
        case SequenceWait::RealTime:
            return time_.realtimeSinceStartup() >= run.until - 1e-9;
        case SequenceWait::NextFrame:
            return time_.frameCount() > run.waitFrame;
        case SequenceWait::Until:
            return run.predicate && run.predicate();
        case SequenceWait::None:
            return false;
    }
    return false;
}

void SequenceRunner::Tick() {
    // Only the runs that exist now take part; ones started while we go wait for the next frame.
    const uint64_t lastId = nextId_;
    for (size_t i = 0; i < runs_.size();) {
        SequenceRun& run = *runs_[i];
        if (run.id >= lastId) {
            ++i;
            continue;
        }
        // Tested before Due, so neither the predicate nor the coroutine of a dead owner is run
        // again.
        if (!run.ownerToken.alive() || run.stopRequested) {
            Finish(i);
            continue;
        }
        if (!Due(run)) {
            ++i;
            continue;
        }
        const uint64_t id = run.id;
        Resume(run);
        // Resuming may have started or stopped other runs: find this one again.
        auto it = std::find_if(runs_.begin(), runs_.end(), [&](const auto& r) { return r->id == id; });
        if (it == runs_.end()) continue;
        // If the run at index 3 stopped the one at 1, it now stands at 2: the loop goes on at 3 if
        // it waits again, or at 2 if it is finished, since the next run moves down into its place.
        const size_t at = static_cast<size_t>(it - runs_.begin());
        if ((*it)->root.done() || (*it)->stopRequested) {
            Finish(at);
            i = at;
        } else {
            i = at + 1;
        }
    }
}

}  // namespace platform
