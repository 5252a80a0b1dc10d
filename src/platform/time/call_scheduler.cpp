/*
 * Runs named operations on behaviours after a delay in engine time. Calls wait in one list; Tick
 * takes out the due ones, sorts them and runs them under the game call guard. Each call carries a
 * life token, so a raw owner pointer is used only while its owner lives.
 */
#include "platform/time/call_scheduler.h"

#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_call_guard.h"
#include "platform/time/time_state.h"

#include <algorithm>

namespace platform {

void CallScheduler::Schedule(Behaviour& owner, std::string_view operation, double delay) {
    calls_.push_back({&owner, owner.lifeToken(), std::string(operation), time_.time() + std::max(0.0, delay),
                      nextOrder_++});
}

void CallScheduler::Cancel(const Behaviour& owner, std::string_view operation) {
    std::erase_if(calls_, [&](const Call& c) { return c.owner == &owner && c.operation == operation; });
}

void CallScheduler::CancelAllOf(const Behaviour& owner) {
    std::erase_if(calls_, [&](const Call& c) { return c.owner == &owner; });
}

bool CallScheduler::IsScheduled(const Behaviour& owner, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.owner == &owner && c.operation == operation && c.token.alive();
    });
}

void CallScheduler::Tick() {
    if (calls_.empty()) return;
    const double now = time_.time();
    dueNow_.clear();
    for (size_t i = 0; i < calls_.size();) {
        if (!calls_[i].token.alive()) {
            calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (calls_[i].due <= now + 1e-9) {
            // The small tolerance lets a clock that has summed to 0.9999999999999999 fire a call
            // due at 1.0. After an erase the index stays, because the next call has moved into
            // this slot.
            dueNow_.push_back(std::move(calls_[i]));
            calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    std::sort(dueNow_.begin(), dueNow_.end(), [](const Call& a, const Call& b) {
        // Calls with equal due times run in the order they were scheduled.
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Calls made by these calls are due at the earliest in the next frame.
    std::vector<Call> running = std::move(dueNow_);
    dueNow_.clear();
    for (Call& c : running) {
        // Checked again because an earlier call in this batch may have destroyed the owner.
        if (!c.token.alive()) continue;
        GameCallGuard::Run(
            c.owner, GameCall::ScheduledCall, [&] { c.owner->CallOperation(c.operation, OpArgument{}); },
            c.operation);
    }
    // Hands the buffer back so that its capacity is reused.
    dueNow_ = std::move(running);
    dueNow_.clear();
}

}  // namespace platform
