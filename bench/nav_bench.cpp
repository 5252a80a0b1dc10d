// Navigation on a 200 x 200 m city block built in code: a road grid, sidewalks around 400 buildings.
// Cold bake, cached load, and the per-frame step of 200 agents walking to random destinations.
#include "platform/log/log.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/navigation_geometry.h"
#include "platform/scene/transform.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Vector3;

// Axis-aligned solid boxes standing in for the colliders the game bakes from.
class CityBoxes : public platform::Component, public platform::NavigationGeometry {
  public:
    struct Box {
        Vector3 min, max;
    };
    std::vector<Box> boxes;

    bool navigationStatic() const override { return true; }
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override {
        // Corner i: x from bit 0, y from bit 1, z from bit 2. Faces wound outward (the bake reads up-facing
        // triangles as ground).
        static const int kTris[12][3] = {{0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}, {0, 1, 5}, {0, 5, 4},
                                         {2, 6, 7}, {2, 7, 3}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
        for (const Box& b : boxes) {
            const int base = static_cast<int>(vertices.size());
            for (int i = 0; i < 8; ++i)
                vertices.emplace_back(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                                      i & 4 ? b.max.z : b.min.z);
            for (const auto& t : kTris)
                indices.insert(indices.end(), {base + t[0], base + t[1], base + t[2]});
        }
    }
};

constexpr float kCity = 200;  // metres a side
constexpr int kBlocks = 10;   // city blocks a side; 2 x 2 buildings each gives 400 buildings
constexpr float kRoad = 8;    // road width between blocks

// The city: one road slab, a raised sidewalk slab per block, four buildings per block.
void BuildCity(platform::Engine& engine) {
    auto city = std::make_unique<platform::GameObject>("City");
    auto& geometry = city->AddComponent<CityBoxes>();
    geometry.boxes.push_back({{0, -0.5f, 0}, {kCity, 0, kCity}});
    const float pitch = kCity / kBlocks;
    for (int bx = 0; bx < kBlocks; ++bx) {
        for (int bz = 0; bz < kBlocks; ++bz) {
            const Vector3 lo(bx * pitch + kRoad / 2, 0, bz * pitch + kRoad / 2);
            const Vector3 hi((bx + 1) * pitch - kRoad / 2, 0.15f, (bz + 1) * pitch - kRoad / 2);
            geometry.boxes.push_back({lo, hi});  // sidewalk, a kerb step up from the road
            const float inner =
                (hi.x - lo.x - 2 * 2.5f) / 2;  // 2.5 m of pavement round two rows of buildings
            for (int i = 0; i < 2; ++i) {
                for (int k = 0; k < 2; ++k) {
                    const Vector3 b0(lo.x + 2.5f + i * inner + 0.5f, 0.15f, lo.z + 2.5f + k * inner + 0.5f);
                    const float height = 8 + static_cast<float>((bx * 7 + bz * 13 + i * 3 + k) % 5) * 4;
                    geometry.boxes.push_back({b0, {b0.x + inner - 1, 0.15f + height, b0.z + inner - 1}});
                }
            }
        }
    }
    engine.AddRoot(std::move(city));
}

std::string FreshCacheDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gridlock-navbench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

void BM_NavCityColdBake(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    platform::Engine engine;
    BuildCity(engine);
    auto& world = engine.Service<platform::NavMeshWorld>();
    for (auto _ : state) world.Rebuild();
    state.counters["tiles"] = world.lastBuild().tiles;
}
BENCHMARK(BM_NavCityColdBake)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bake alone on a given number of threads (a CI machine or a phone has two to four cores).
void BM_NavCityBakeThreads(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    platform::Engine engine;
    BuildCity(engine);
    const platform::NavGeometry geometry = platform::NavGeometry::Collect(engine);
    const platform::NavigationSettings settings = engine.Service<platform::NavMeshWorld>().settings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            platform::NavMeshBuilder::Build(geometry, settings, static_cast<int>(state.range(0))));
    }
}
BENCHMARK(BM_NavCityBakeThreads)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NavCityCachedLoad(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    const std::string dir = FreshCacheDir();
    {
        platform::Engine engine;
        BuildCity(engine);
        auto& world = engine.Service<platform::NavMeshWorld>();
        world.SetCacheDirectory(dir);
        world.Rebuild();
        platform::Engine reload;
        BuildCity(reload);
        auto& cached = reload.Service<platform::NavMeshWorld>();
        cached.SetCacheDirectory(dir);
        for (auto _ : state) cached.Rebuild();
        if (cached.lastBuild().source != platform::NavMeshWorld::Source::Cache)
            state.SkipWithError("no cache hit");
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_NavCityCachedLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// A random reachable point of the pavements and roads (the game's wander search, bounded).
Vector3 RandomDestination(platform::Engine& engine, const Vector3& from) {
    for (int tries = 0; tries < 30; ++tries) {
        const Vector3 p(engine.random().Range(2.0f, kCity - 2), 0, engine.random().Range(2.0f, kCity - 2));
        auto hit = platform::NavMesh::SamplePosition(p, 2);
        platform::NavMeshPath path;
        if (hit && platform::NavMesh::CalculatePath(from, hit->position, path) &&
            path.status == platform::NavMeshPathStatus::Complete)
            return hit->position;
    }
    return from;
}

void BM_NavCity200AgentsFrame(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    platform::Engine engine(platform::EngineConfig{.seed = 7});
    BuildCity(engine);
    auto& world = engine.Service<platform::NavMeshWorld>();
    world.Rebuild();
    std::vector<platform::NavMeshAgent*> agents;
    for (int i = 0; i < 200; ++i) {
        auto object = std::make_unique<platform::GameObject>("Walker" + std::to_string(i));
        object->transform().SetPosition(RandomDestination(engine, {kRoad / 4, 0, kRoad / 4}));
        agents.push_back(&object->AddComponent<platform::NavMeshAgent>());
        engine.AddRoot(std::move(object));
        agents.back()->SetDestination(RandomDestination(engine, agents.back()->transform().position()));
    }
    for (int i = 0; i < 50; ++i) engine.Frame(0.02);  // paths planned, everyone under way
    int arrivals = 0;
    for (auto _ : state) {
        world.RunPhase(platform::FramePhase::AfterUpdate, 0.02);
        state.PauseTiming();
        // What the civilians do: on arrival, a new random destination.
        for (platform::NavMeshAgent* agent : agents) {
            if (!agent->pathPending() && agent->remainingDistance() <= 2) {
                agent->SetDestination(RandomDestination(engine, agent->transform().position()));
                ++arrivals;
            }
        }
        state.ResumeTiming();
    }
    state.counters["placed"] = world.placedAgentCount();
    state.counters["arrivals"] = arrivals;
}
BENCHMARK(BM_NavCity200AgentsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
