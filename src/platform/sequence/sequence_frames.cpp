// Where sequences' coroutine frames live: freed frames are kept in lists by size class and handed out again.
#include "platform/sequence/sequence.h"

#include <array>
#include <new>
#include <utility>

namespace platform {
namespace {

constexpr std::size_t kGrain = 64;    // bytes: frames are rounded up to a multiple of this
constexpr std::size_t kClasses = 32;  // frames up to 2 KB are recycled; bigger ones go to the heap each time
constexpr std::size_t kKeptPerClass = 64;  // a burst of sequences beyond this returns its frames to the heap

struct FreeFrame {
    FreeFrame* next;
};

// One per thread: engines (and the tests' engines) run on one thread each, and a frame is nearly always freed
// on the thread that made it. One freed elsewhere just joins that thread's lists.
thread_local bool recyclerGone = false;

class FrameRecycler {
  public:
    ~FrameRecycler() {
        recyclerGone = true;
        for (FreeFrame*& head : heads_) {
            while (head) ::operator delete(std::exchange(head, head->next));
        }
    }
    static std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }
    void* Take(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator new(size);
        if (FreeFrame* f = heads_[c]) {
            heads_[c] = f->next;
            --counts_[c];
            return f;
        }
        return ::operator new((c + 1) * kGrain);
    }
    void Give(void* frame, std::size_t size) noexcept {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses || counts_[c] >= kKeptPerClass) {
            ::operator delete(frame);
            return;
        }
        heads_[c] = new (frame) FreeFrame{heads_[c]};
        ++counts_[c];
    }

  private:
    std::array<FreeFrame*, kClasses> heads_{};
    std::array<std::size_t, kClasses> counts_{};
};

thread_local FrameRecycler recycler;

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    return recyclerGone ? ::operator new(size) : recycler.Take(size);
}

// A frame freed while the thread winds down (an engine destroyed after the recycler) goes straight back.
void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (recyclerGone) {
        ::operator delete(frame);
    } else {
        recycler.Give(frame, size);
    }
}

}  // namespace platform
