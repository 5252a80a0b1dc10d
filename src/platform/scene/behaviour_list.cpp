#include "platform/scene/behaviour_list.h"

#include "platform/scene/behaviour.h"

#include <algorithm>

namespace platform {

bool BehaviourList::Runs(const Behaviour& b) {
    return b.started_ && b.isActiveAndEnabled();
}

const Trackable* BehaviourList::TrackableAt(size_t i) const {
    return i < items_.size() ? items_[i] : nullptr;
}

void BehaviourList::Add(Behaviour& b) {
    b.listIndex_ = items_.size();
    items_.push_back(&b);
}

void BehaviourList::Remove(Behaviour& b) {
    if (b.listIndex_ < items_.size() && items_[b.listIndex_] == &b) {
        items_[b.listIndex_] = nullptr;
        ++holes_;
    }
    b.listIndex_ = static_cast<size_t>(-1);
    if (b.queuedForStart_) {
        std::replace(pendingStart_.begin(), pendingStart_.end(), &b, static_cast<Behaviour*>(nullptr));
        b.queuedForStart_ = false;
    }
}

void BehaviourList::QueueStart(Behaviour& b, uint64_t frame) {
    if (b.started_ || b.queuedForStart_) return;
    b.queuedForStart_ = true;
    b.firstEnabledFrame_ = frame;
    pendingStart_.push_back(&b);
}

void BehaviourList::RunStarts(uint64_t frame) {
    if (pendingStart_.empty()) return;
    // Start may create or enable behaviours; those wait for the next frame. Objects put away before their
    // first frame (pooled effects) stay queued, so the lists are members reused every frame.
    dueStart_.clear();
    laterStart_.clear();
    for (Behaviour* b : pendingStart_) {
        if (!b) continue;
        if (b->firstEnabledFrame_ < frame && b->isActiveAndEnabled()) {
            dueStart_.push_back(b);
        } else {
            laterStart_.push_back(b);
        }
    }
    pendingStart_.swap(laterStart_);
    // One Start that throws must not keep the ones queued after it from starting.
    size_t i = 0;
    while (i < dueStart_.size()) {
        try {
            for (; i < dueStart_.size(); ++i) {
                Behaviour* b = dueStart_[i];
                // An earlier Start may have disabled this one: it starts when it runs again.
                if (!b->isActiveAndEnabled()) {
                    pendingStart_.push_back(b);
                    continue;
                }
                b->queuedForStart_ = false;
                b->started_ = true;
                b->Start();
            }
        } catch (...) {
            GameCallGuard::Failed(dueStart_[i], GameCall::Start);
            ++i;
        }
    }
}

void BehaviourList::Compact() {
    if (holes_ == 0) return;
    size_t out = 0;
    for (Behaviour* b : items_) {
        if (!b) continue;
        b->listIndex_ = out;
        items_[out++] = b;
    }
    items_.resize(out);
    holes_ = 0;
}

}  // namespace platform
