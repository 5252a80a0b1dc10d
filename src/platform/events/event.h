#pragma once

#include "platform/events/event_trace.h"
#include "platform/math/types.h"
#include "platform/scene/game_call_guard.h"
#include "platform/scene/trackable.h"

#include <array>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class GameObject;

namespace detail {
std::string TracePayload();
std::string TracePayload(int v);
std::string TracePayload(float v);
std::string TracePayload(bool v);
std::string TracePayload(const std::string& v);
std::string TracePayload(GameObject* v);
std::string TracePayload(const Vector3& v);
}  // namespace detail

// A multicast event. Listeners are (receiver, member operation) pairs:
// - Add appends (the same pair added twice is called twice);
// - Remove drops every registration of the pair (an absent pair is fine);
// - Raise calls them in the order added, over the list as it stood when the raise began: adds and removes
// made
//   by a listener take effect from the next raise. Receivers destroyed meanwhile are skipped.
// A raise allocates nothing; only an add or remove during a raise copies the list.
template <class... Args>
class EventOf {
  public:
    // `name` and `channel` make raises visible to EventTrace (the scenario runner's bus trace).
    EventOf() = default;
    explicit EventOf(const char* name, const char* channel = nullptr) : name_(name), channel_(channel) {}
    EventOf(const EventOf&) = delete;
    EventOf& operator=(const EventOf&) = delete;
    ~EventOf() {
        Release(list_);
        delete spare_;
    }

    template <class R>
    void Add(R* receiver, void (R::*operation)(Args...)) {
        static_assert(std::is_base_of_v<Trackable, R>, "event receivers must be Trackable");
        static_assert(sizeof(operation) <= sizeof(MemberBytes), "a member pointer larger than its storage");
        Listener l;
        l.receiver = receiver;
        l.owner = static_cast<const Trackable*>(receiver);
        l.token = static_cast<const Trackable*>(receiver)->lifeToken();
        std::memcpy(l.member.data(), &operation, sizeof(operation));
        l.call = &Call<R>;
        Writable().items.push_back(std::move(l));
    }

    template <class R>
    void Remove(R* receiver, void (R::*operation)(Args...)) {
        if (!list_) return;
        MemberBytes bytes{};
        std::memcpy(bytes.data(), &operation, sizeof(operation));
        auto matches = [&](const Listener& l) { return l.receiver == receiver && l.member == bytes; };
        bool any = false;
        for (const Listener& l : list_->items) any = any || matches(l);
        if (!any) return;
        std::erase_if(Writable().items, matches);
    }

    void RemoveAll() {
        if (list_ && !list_->items.empty()) Writable().items.clear();
    }

    void Raise(const Args&... args) {
        if (channel_ && EventTrace::Get().enabled())
            EventTrace::Get().Record(channel_, name_, detail::TracePayload(args...));
        if (!list_) return;
        List* snapshot = list_;
        ++snapshot->refs;
        struct Done {
            EventOf* self;
            List* l;
            ~Done() { self->Release(l); }
        } done{this, snapshot};
        const size_t n = snapshot->items.size();
        size_t i = 0;
        while (i < n) {
            try {
                for (; i < n; ++i) {
                    const Listener& l = snapshot->items[i];
                    if (l.token.alive()) l.call(l.receiver, l.member.data(), args...);
                }
            } catch (...) {
                const Listener& l = snapshot->items[i];
                GameCallGuard::Failed(l.token.alive() ? l.owner : nullptr, GameCall::Listener, name_);
                DropListener(l);
                ++i;
            }
        }
    }

    size_t listenerCount() const { return list_ ? list_->items.size() : 0; }
    const char* name() const { return name_; }

  private:
    using MemberBytes = std::array<unsigned char, 16>;
    struct Listener {
        void* receiver = nullptr;
        const Trackable* owner = nullptr;  // the receiver, for the guard's report
        LifeTokenPtr token;
        alignas(void*) MemberBytes member{};
        void (*call)(void*, const unsigned char*, const Args&...) = nullptr;
    };
    struct List {
        uint32_t refs = 1;
        std::vector<Listener> items;
    };

    template <class R>
    static void Call(void* receiver, const unsigned char* member, const Args&... args) {
        void (R::*op)(Args...);
        std::memcpy(&op, member, sizeof(op));
        (static_cast<R*>(receiver)->*op)(args...);
    }

    // A list nobody holds any more is kept as the spare for the next copy, so state machines that switch
    // listeners in the middle of a raise allocate nothing once warmed up.
    void Release(List* l) {
        if (!l || --l->refs != 0) return;
        if (spare_) {
            delete l;
            return;
        }
        l->items.clear();
        spare_ = l;
    }

    // A listener that threw hears no more raises (the raise walking the snapshot still holds it).
    void DropListener(const Listener& failed) {
        const void* receiver = failed.receiver;
        const MemberBytes member = failed.member;
        std::erase_if(Writable().items,
                      [&](const Listener& l) { return l.receiver == receiver && l.member == member; });
    }

    // The list to change: copied first when a raise is walking the current one.
    List& Writable() {
        if (!list_) {
            list_ = new List;
        } else if (list_->refs > 1) {
            List* copy = spare_ ? std::exchange(spare_, nullptr) : new List;
            copy->refs = 1;
            copy->items = list_->items;
            Release(list_);
            list_ = copy;
        }
        return *list_;
    }

    List* list_ = nullptr;
    List* spare_ = nullptr;
    const char* name_ = "";
    const char* channel_ = nullptr;
};

using Event = EventOf<>;
using IntEvent = EventOf<int>;
using FloatEvent = EventOf<float>;
using BoolEvent = EventOf<bool>;
using StringEvent = EventOf<std::string>;
using EntityEvent = EventOf<GameObject*>;
using Vector3Event = EventOf<Vector3>;

}  // namespace platform
