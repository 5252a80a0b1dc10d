// 200 characters of the content's TestCharacter (eleven jointed bone bodies each) on a grid take a lethal hit
// in one frame: per death the ragdoll switch, the cash drop (a template copy) and the 30 m alert overlap.
// Reported: the CPU time of the 200 TakeDamage calls (deaths_ms) and of the engine frame that follows, whose
// physics step is the first with the 2,200 bones simulated (next_frame_ms). Arg: grid spacing in metres
// (4: a dense crowd, every alert sphere holds ~150 characters; 10: ~30).
#include "characters/alert_manager.h"
#include "characters/drop_item.h"
#include "characters/health_manager.h"
#include "characters/ragdoll_manager.h"
#include "core/event_manager.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_TwoHundredDeathsInOneFrame(benchmark::State& state) {
    const float spacing = static_cast<float>(state.range(0));
    double deaths = 0, next = 0, ragdollMs = 0, cashMs = 0, alertMs = 0;
    for (auto _ : state) {
        platform::Log::SetConsoleEnabled(false);
        platform::Engine engine;
        auto board = std::make_unique<platform::GameObject>("EventManager");
        board->AddComponent<game::EventManager>();
        engine.AddRoot(std::move(board));
        auto ground = std::make_unique<platform::GameObject>("Ground");
        ground->transform().SetLocalPosition({0, -0.5f, 0});
        ground->SetLayer(platform::Layers::NameToLayer("Ground"));
        ground->AddComponent<platform::BoxCollider>().SetSize({400, 1, 400});
        engine.AddRoot(std::move(ground));
        const auto character = platform::LoadTemplate("TestCharacter");
        std::vector<game::HealthManager*> crowd;
        for (int i = 0; i < 200; ++i) {
            const platform::Vector3 at((i % 15) * spacing, 0, (i / 15) * spacing);
            platform::GameObject* c = platform::Instantiate(character, at, platform::Quaternion(1, 0, 0, 0));
            crowd.push_back(c->GetComponent<game::HealthManager>());
        }
        engine.Frame(0.02);
        engine.Frame(0.02);

        const auto t0 = Clock::now();
        if (state.range(1) == 0) {
            for (game::HealthManager* h : crowd) h->TakeDamage(h->health + 1);
        } else {
            // The three costly steps one at a time, to see where a death's time goes.
            for (game::HealthManager* h : crowd) h->ragdoll->SetRagdoll(true);
            const auto a = Clock::now();
            for (game::HealthManager* h : crowd) h->cashSpawner->SpawnCash();
            const auto b = Clock::now();
            for (game::HealthManager* h : crowd) h->alertManager->AlertNearbyNPCs();
            ragdollMs += Ms(a - t0);
            cashMs += Ms(b - a);
            alertMs += Ms(Clock::now() - b);
        }
        const auto t1 = Clock::now();
        engine.Frame(0.02);
        const auto t2 = Clock::now();
        deaths += Ms(t1 - t0);
        next += Ms(t2 - t1);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        benchmark::DoNotOptimize(crowd.data());
    }
    state.counters["deaths_ms"] = deaths / static_cast<double>(state.iterations());
    state.counters["next_frame_ms"] = next / static_cast<double>(state.iterations());
    if (state.range(1) != 0) {
        state.counters["ragdoll_ms"] = ragdollMs / static_cast<double>(state.iterations());
        state.counters["cash_ms"] = cashMs / static_cast<double>(state.iterations());
        state.counters["alert_ms"] = alertMs / static_cast<double>(state.iterations());
    }
    state.counters["us_per_death"] = deaths * 1000 / 200 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TwoHundredDeathsInOneFrame)
    ->Args({4, 0})
    ->Args({10, 0})
    ->Args({4, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
