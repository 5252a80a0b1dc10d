#pragma once

#include "platform/log/log.h"
#include "platform/scene/ref.h"

#include <string_view>

namespace game {

// A class-wide `instance` slot through which a scene-wide manager is reached. It holds a weak handle, so a
// slot left over from an unloaded scene reads empty instead of dangling. Readers that the game treats as
// "always there" use Get(), which logs once per slot when it is empty, and skip the call.
template <class T>
class InstanceSlot {
  public:
    explicit InstanceSlot(std::string_view className) : className_(className) {}

    // The newest writer wins.
    void Overwrite(T* manager) { ref_ = platform::Ref<T>(manager); }
    // Written only while empty: the first one stays (a manager of a later scene takes the slot once the first
    // one is gone).
    void WriteIfEmpty(T* manager) {
        if (!ref_) ref_ = platform::Ref<T>(manager);
    }

    T* Get() const {
        T* t = ref_.get();
        if (!t && !reportedEmpty_) {
            reportedEmpty_ = true;
            platform::Log::Error("{}.instance is empty: no {} in the loaded scene", className_, className_);
        }
        if (t) reportedEmpty_ = false;
        return t;
    }
    // For code that tests the slot on purpose; logs nothing.
    T* TryGet() const { return ref_.get(); }
    explicit operator bool() const { return static_cast<bool>(ref_); }

  private:
    std::string_view className_;
    platform::Ref<T> ref_;
    mutable bool reportedEmpty_ = false;
};

}  // namespace game
