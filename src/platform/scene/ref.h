#pragma once

#include "platform/scene/trackable.h"

#include <cassert>
#include <type_traits>

namespace platform {

// A weak handle to a scene object, component or state. Reads as empty once its target is destroyed, so a
// reference kept across frames can never dangle. Compare with nullptr or test it before use.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target_) token_ = AsTrackable(target_)->lifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return token_.alive() ? target_ : nullptr; }
    // Dereferencing an empty handle is a programming error: test the handle first.
    T* operator->() const {
        T* t = get();
        assert(t && "dereferenced an empty Ref");
        return t;
    }
    T& operator*() const {
        T* t = get();
        assert(t && "dereferenced an empty Ref");
        return *t;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    void reset() { *this = Ref(); }

  private:
    static const Trackable* AsTrackable(const T* t) { return static_cast<const Trackable*>(t); }
    T* target_ = nullptr;
    LifeTokenPtr token_;
};

}  // namespace platform
