// Event raises and the behaviour frame loop.

#include "alloc_counter.h"
#include "core/event_manager.h"
#include "platform/events/event.h"
#include "platform/log/log.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Listener : platform::Trackable {
    int hits = 0;
    void OnEvent() { ++hits; }
    void OnAmount(int v) { hits += v; }
};

void BM_Core_RaiseTenListeners(benchmark::State& state) {
    platform::Event ev("OnJump", "bus");
    std::vector<Listener> listeners(10);
    // The event is given the address of each listener, so the vector is created at its full size
    // and must not grow while the event is in use.
    for (auto& l : listeners) ev.Add(&l, &Listener::OnEvent);
    // Raised once before the count is read, so whatever only a first raise allocates stays out of
    // allocs_per_raise.
    ev.Raise();  // warm
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) ev.Raise();
    state.counters["allocs_per_raise"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(listeners[0].hits);
}
BENCHMARK(BM_Core_RaiseTenListeners);

void BM_Core_RaiseIntTenListeners(benchmark::State& state) {
    platform::IntEvent ev("OnAddCash", "bus");
    std::vector<Listener> listeners(10);
    for (auto& l : listeners) ev.Add(&l, &Listener::OnAmount);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) ev.Raise(10);
    state.counters["allocs_per_raise"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(listeners[0].hits);
}
BENCHMARK(BM_Core_RaiseIntTenListeners);

// Overrides nothing, which leaves the engine's own cost per behaviour as what the frame loop
// measures.
struct Empty : platform::Behaviour {};

void BM_Core_FrameOverBehaviours(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    const int count = static_cast<int>(state.range(0));
    platform::Engine engine;
    for (int i = 0; i < count; ++i) engine.CreateGameObject("b").AddComponent<Empty>();
    engine.Frame(0.02);  // starts everything
    // Both untimed frames run before the allocation count is read, which keeps start-up work out
    // of the per-frame figures.
    engine.Frame(0.02);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) engine.Frame(0.02);
    // kIsRate divides the behaviours visited by the elapsed time and kInvert turns that round into
    // seconds per behaviour. For example, 10,000 behaviours over 1,000 frames in 0.5 s give 20
    // million per second, inverted to 5e-8 s, or 50 ns.
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Core_FrameOverBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
