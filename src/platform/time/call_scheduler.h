#pragma once

#include "platform/scene/trackable.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Behaviour;
class TimeState;

// Operations run once by name after a delay in game seconds (frame step 7, before sequences). A call survives
// its behaviour's deactivation and dies with the behaviour.
class CallScheduler {
  public:
    explicit CallScheduler(const TimeState& time) : time_(time) {}

    void Schedule(Behaviour& owner, std::string_view operation, double delay);
    void Cancel(const Behaviour& owner, std::string_view operation);
    void CancelAllOf(const Behaviour& owner);
    bool IsScheduled(const Behaviour& owner, std::string_view operation) const;
    size_t pendingCount() const { return calls_.size(); }

    void Tick();

  private:
    struct Call {
        Behaviour* owner;
        LifeTokenPtr token;
        std::string operation;
        double due;
        uint64_t order;
    };
    const TimeState& time_;
    std::vector<Call> calls_;
    std::vector<Call> dueNow_;
    uint64_t nextOrder_ = 0;
};

}  // namespace platform
