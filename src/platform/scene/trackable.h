#pragma once

#include <cstdint>

namespace platform {

// The shared liveness record behind weak handles. The tracked object holds one count; every handle holds one.
struct LifeToken {
    uint32_t counts = 1;
    bool alive = true;
};

// A counted pointer to a LifeToken: the token outlives its object for as long as a handle still looks at it.
class LifeTokenPtr {
  public:
    LifeTokenPtr() = default;
    explicit LifeTokenPtr(LifeToken* adopted) : token_(adopted) {}
    LifeTokenPtr(const LifeTokenPtr& other) : token_(other.token_) { Retain(); }
    LifeTokenPtr(LifeTokenPtr&& other) noexcept : token_(other.token_) { other.token_ = nullptr; }
    LifeTokenPtr& operator=(const LifeTokenPtr& other) {
        if (token_ != other.token_) {
            Release();
            token_ = other.token_;
            Retain();
        }
        return *this;
    }
    LifeTokenPtr& operator=(LifeTokenPtr&& other) noexcept {
        if (this != &other) {
            Release();
            token_ = other.token_;
            other.token_ = nullptr;
        }
        return *this;
    }
    ~LifeTokenPtr() { Release(); }

    bool alive() const { return token_ && token_->alive; }
    LifeToken* get() const { return token_; }
    void Kill() {
        if (token_) token_->alive = false;
    }

  private:
    void Retain() {
        if (token_) ++token_->counts;
    }
    void Release() {
        if (token_ && --token_->counts == 0) Free(token_);
        token_ = nullptr;
    }
    // Out of line on purpose: with the delete inlined, GCC 12 follows two handles sharing one token and
    // reports the second release as a use after free (it cannot see that the first left a count behind).
    [[gnu::noinline]] static void Free(LifeToken* token) { delete token; }
    LifeToken* token_ = nullptr;
};

// Anything that weak handles (Ref<T>) and event listeners may point at: scene objects, components, states.
// The token dies with the object, so a handle reads empty instead of dangling.
class Trackable {
  public:
    Trackable() : token_(new LifeToken) {}
    // A copy is a new identity with its own life.
    Trackable(const Trackable&) : token_(new LifeToken) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() { token_.Kill(); }

    const LifeTokenPtr& lifeToken() const { return token_; }

  protected:
    // Marks the object dead before its memory goes (deferred destroys do this at end of frame).
    void KillLifeToken() { token_.Kill(); }

  private:
    LifeTokenPtr token_;
};

}  // namespace platform
