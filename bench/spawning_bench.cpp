// A city of civilian spawners (the content's CivilianSpawner making TestCharacters) 20 m apart on a square
// grid, with the content's 70 m culling volume. Idle: the culler parked outside the city, so a frame pays
// only for the spawners' trigger volumes (compare Arg 0, no spawners). Drive: the culler follows a marker
// crossing the city diagonally at 15 m/s, spawning ahead and destroying behind; reported are the mean and the
// worst frame and the characters alive at the end. Arg: spawners per side of the grid.
#include "characters/npc_spawner.h"
#include "characters/object_culler.h"
#include "core/event_manager.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kSpacing = 20;

struct City {
    platform::Engine engine;
    platform::GameObject* marker = nullptr;
    std::vector<game::NPCSpawner*> spawners;

    explicit City(int side) : engine(platform::EngineConfig{GRIDLOCK_CONTENT_DIR, 1}) {
        platform::Log::SetConsoleEnabled(false);
        auto board = std::make_unique<platform::GameObject>("EventManager");
        board->AddComponent<game::EventManager>();
        engine.AddRoot(std::move(board));
        const platform::Quaternion none(1, 0, 0, 0);
        const auto spawner = platform::LoadTemplate("CivilianSpawner");
        for (int i = 0; i < side * side; ++i) {
            const platform::Vector3 at((i % side) * kSpacing, 0, (i / side) * kSpacing);
            spawners.push_back(platform::Instantiate(spawner, at, none)->GetComponent<game::NPCSpawner>());
        }
        marker = &engine.CreateGameObject("Marker");
        marker->transform().SetPosition({-200, 0, -200});
        platform::GameObject* culler =
            platform::Instantiate(platform::LoadTemplate("ObjectCuller"), {-200, 0, -200}, none);
        culler->GetComponent<game::ObjectCuller>()->followTarget = marker;
        engine.Frame(0.02);
    }
    int Alive() const {
        return static_cast<int>(std::count_if(spawners.begin(), spawners.end(),
                                              [](const game::NPCSpawner* s) { return s->character; }));
    }
};

void BM_SpawnerCityIdle(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)));
    for (auto _ : state) city.engine.Frame(0.02);
    state.counters["spawners"] = static_cast<double>(city.spawners.size());
}
BENCHMARK(BM_SpawnerCityIdle)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_SpawnerCityDrive(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    double worst = 0, total = 0;
    int frames = 0, alive = 0;
    for (auto _ : state) {
        City city(side);
        const float extent = (side - 1) * kSpacing;
        platform::Vector3 at(0, 0, 0);
        const platform::Vector3 step = glm::normalize(platform::Vector3(1, 0, 1)) * (15 * 0.02f);
        city.marker->transform().SetPosition(at);
        while (at.x < extent) {
            at += step;
            city.marker->transform().SetPosition(at);
            const auto t0 = Clock::now();
            city.engine.Frame(0.02);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
        }
        alive = city.Alive();
        state.SetIterationTime(total / 1000);
    }
    state.counters["frames"] = frames;
    state.counters["mean_frame_ms"] = total / std::max(frames, 1);
    state.counters["worst_frame_ms"] = worst;
    state.counters["alive_at_end"] = alive;
}
BENCHMARK(BM_SpawnerCityDrive)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
