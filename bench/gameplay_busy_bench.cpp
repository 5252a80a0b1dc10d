// "Gameplay" at its busiest, headless: the shipped city at a level in the middle of the chain (the saved
// "Level" 2, the third), loaded as a later start does (navigation mesh from the cache), then raised to a
// crowded street:
// - civilian and police spawn points added round the player until about 100 characters live near him (the
//   culling volume spawns them, as the city's own points);
// - traffic topped up to 40 cars with cars placed on the city's routes and driven by their AI drivers;
// - guns round the player keeping 60 bullets in flight (fired up over the street, so they fly out their
//   three seconds or strike a building and hurt nobody).
// What the street does then is left to it: cars run people down, a death alarms the police near it and they
// shoot at the player, whose health is topped up between frames so that the level never ends.
// After ten seconds of play, 1,200 frames of 1/60 s are timed in the thread's CPU time: median, p99 and worst
// frame, heap allocations per frame (only those made inside the frame; operator new, and apart from it
// Bullet's own allocator) and the share of frames that make any through operator new (a death's cash and a
// spawn's new character are copies of templates), the characters, cars and bullets alive; the scene load from
// the cache (wall time, ms) and the process's peak resident memory (MB; the mesh is baked by a child process
// first, so the bake's memory is not counted). Arg 1 adds nine times the city's own character spawn points
// far from the player (ten times as many in all), which should cost almost nothing: compare the two medians
// of one run. Run it alone and pinned to one core for figures worth comparing:
//   taskset -c 3 build/bench/bench/gridlock_bench --benchmark_filter=GameplayBusy
#include "alloc_counter.h"
#include "characters/health_manager.h"
#include "characters/npc_spawner.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/math/rotation.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/waypoint_route.h"
#include "player/player_health.h"
#include "thread_cpu_clock.h"
#include "weapons/bullet.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Vector3;

constexpr int kCharacters = 100, kCars = 40, kBullets = 60;
constexpr int kWarmFrames = 600, kTimedFrames = 1200;
constexpr float kNear = 30;  // metres from the player: well inside the 70 m culling volume
constexpr float kFar = 60;   // farther than the volume reaches while the player stands

std::string FreshDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gridlock-busybench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

bool LoadGameplay(platform::Engine& engine, const std::string& cacheDir) {
    engine.Service<platform::NavMeshWorld>().SetCacheDirectory(cacheDir);
    return engine.Service<platform::SceneManager>().LoadSceneNow("Gameplay");
}

// Bakes the mesh into `cacheDir` in a child process, so its memory stays out of this one's peak.
bool BakeInChild(const std::string& cacheDir) {
    const pid_t child = fork();
    if (child == 0) {
        platform::Engine engine{platform::EngineConfig{GRIDLOCK_CONTENT_DIR, 1}};
        _exit(LoadGameplay(engine, cacheDir) ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

class BusyCity {
  public:
    BusyCity() : engine_(platform::EngineConfig{GRIDLOCK_CONTENT_DIR, 1}) { prefs_.SetInt("Level", 2); }

    bool Load(const std::string& cacheDir, std::string& error) {
        engine_.SetPrefs(&prefs_);
        const auto t0 = std::chrono::steady_clock::now();
        if (!LoadGameplay(engine_, cacheDir)) {
            error = "Gameplay did not load";
            return false;
        }
        loadMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (engine_.Service<platform::NavMeshWorld>().lastBuild().source !=
            platform::NavMeshWorld::Source::Cache) {
            error = "the navigation mesh was not taken from the cache";
            return false;
        }
        // The level places the player and the city's own traffic and people come out round him.
        for (int i = 0; i < 120; ++i) engine_.Frame(1.0 / 60);
        player_ = engine_.FindGameObject("Player");
        health_ = player_ ? player_->GetComponentInChildren<game::PlayerHealth>() : nullptr;
        if (!health_) {
            error = "no Player with a PlayerHealth";
            return false;
        }
        return true;
    }

    // Spawn points on the mesh near the player until the characters round him reach the target, then `far`
    // more spawn points out of the culling volume's reach.
    void AddPeople(int far) {
        const Vector3 at = player_->transform().position();
        auto& nav = engine_.Service<platform::NavMeshWorld>();
        const auto civilian = platform::LoadTemplate("CivilianSpawner");
        const auto cop = platform::LoadTemplate("CopSpawner");
        const platform::AssetRef<platform::Template> walker = platform::LoadTemplate("City Civilian");
        std::vector<Vector3> near;
        for (float dz = -kNear; dz <= kNear; dz += 4) {
            for (float dx = -kNear; dx <= kNear; dx += 4) {
                if (std::hypot(dx, dz) < 4) continue;
                if (auto hit = nav.SamplePosition(at + Vector3(dx, 0, dz), 1)) near.push_back(hit->position);
            }
        }
        std::sort(near.begin(), near.end(), [&](const Vector3& a, const Vector3& b) {
            return glm::distance(a, at) < glm::distance(b, at);
        });
        const int wanted = kCharacters - Characters();
        const platform::Quaternion facing(1, 0, 0, 0);
        for (int i = 0; i < wanted && i < static_cast<int>(near.size()); ++i) {
            // One in ten an officer's post, as the city mixes them.
            const bool officer = i % 10 == 9;
            platform::GameObject* point = platform::Instantiate(officer ? cop : civilian, near[i], facing);
            if (!officer) point->GetComponent<game::NPCSpawner>()->civilians = {walker};
        }
        platform::Random random(7);
        for (int added = 0, tries = 0; added < far && tries < far * 50; ++tries) {
            const Vector3 p(random.Range(-190.0f, 190.0f), 0, random.Range(-190.0f, 190.0f));
            if (glm::distance(p, at) < kFar) continue;
            auto hit = nav.SamplePosition(p, 2);
            if (!hit || glm::distance(hit->position, at) < kFar) continue;
            platform::GameObject* point =
                platform::Instantiate(added % 10 == 9 ? cop : civilian, hit->position, facing);
            if (added % 10 != 9) point->GetComponent<game::NPCSpawner>()->civilians = {walker};
            ++added;
        }
    }

    // Cars on the routes, half-way round each in turn, until 40 drive.
    void AddCars() {
        const auto saloon = platform::LoadTemplate("Saloon");
        std::vector<platform::WaypointRoute*> routes = engine_.FindObjectsOfType<platform::WaypointRoute>();
        for (size_t r = 0; Cars() < kCars && r < routes.size(); ++r) {
            platform::WaypointRoute& route = *routes[r];
            if (route.count() < 4) continue;
            const long k = static_cast<long>(route.count() / 2);
            const Vector3 from = route.Point(k), to = route.Point(k + 1);
            const platform::Quaternion heading = platform::LookRotation(to - from);
            platform::GameObject* car = platform::Instantiate(saloon, from + Vector3(0, 0.3f, 0), heading);
            if (auto* driver = car->GetComponent<platform::AIDriver>())
                driver->SetRoute(&route, static_cast<int>(route.Wrap(k + 1)));
        }
    }

    // Tops the bullets in flight up to 60 from guns standing round the player, aiming up over the street.
    void KeepBulletsFlying() {
        if (!gun_) gun_ = &engine_.CreateGameObject("Bench Gun");
        int flying = static_cast<int>(std::count_if(bullets_.begin(), bullets_.end(),
                                                    [](const game::Bullet* b) { return b->inFlight(); }));
        const Vector3 at = player_->transform().position();
        for (; flying < kBullets; ++flying) {
            const float yaw = random_.Range(0.0f, 360.0f), pitch = random_.Range(-30.0f, -8.0f);
            const Vector3 offset(random_.Range(-8.0f, 8.0f), 2.5f, random_.Range(-8.0f, 8.0f));
            gun_->transform().SetPosition(at + offset);
            gun_->transform().SetEulerAngles(Vector3(pitch, yaw, 0));
            game::Bullet* fired = game::Bullet::FireFromPool(gun_->transform(), 6, 10, 5);
            if (!fired) break;
            // The pool hands out the same few dozen bullets again and again.
            if (std::find(bullets_.begin(), bullets_.end(), fired) == bullets_.end())
                bullets_.push_back(fired);
        }
        inFlight_ = flying;
    }

    void KeepPlayerAlive() { health_->health = health_->maxHealth; }

    int Characters() const {
        return static_cast<int>(engine_.FindObjectsOfType<game::HealthManager>().size());
    }
    int Cars() const {
        return static_cast<int>(engine_.FindObjectsOfType<platform::VehicleController>().size());
    }
    int inFlight() const { return inFlight_; }
    double loadMs() const { return loadMs_; }
    platform::Engine& engine() { return engine_; }

  private:
    platform::MemoryPrefsStore prefs_;
    platform::Engine engine_;
    platform::GameObject* player_ = nullptr;
    game::PlayerHealth* health_ = nullptr;
    platform::GameObject* gun_ = nullptr;
    platform::Random random_{11};
    std::vector<game::Bullet*> bullets_;
    int inFlight_ = 0;
    double loadMs_ = 0;
};

// A fresh folder with the city's navigation mesh baked into it (before any engine of this process exists), or
// "" with the bench skipped.
std::string BakedCacheDir(benchmark::State& state) {
    const std::string dir = FreshDir();
    if (dir.empty() || !BakeInChild(dir)) {
        state.SkipWithError("the navigation mesh could not be baked");
        return std::string();
    }
    return dir;
}

// The busy street loaded over the baked mesh in `dir`, or false with the bench skipped, saying why.
bool LoadOrSkip(benchmark::State& state, const std::string& dir, BusyCity& city) {
    std::string error;
    if (city.Load(dir, error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

void GameplayBusyFrame(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    const std::string dir = BakedCacheDir(state);
    if (dir.empty()) return;
    {
        BusyCity city;
        if (!LoadOrSkip(state, dir, city)) return;
        city.AddCars();
        city.AddPeople(state.range(0) != 0 ? 9 * 87 : 0);  // the city has 79 civilian and 8 police points
        for (int i = 0; i < kWarmFrames; ++i) {
            city.KeepBulletsFlying();
            city.engine().Frame(1.0 / 60);
            city.KeepPlayerAlive();
        }
        std::vector<double> frames;
        frames.reserve(kTimedFrames);
        uint64_t allocations = 0, bulletAllocations = 0;
        int allocatingFrames = 0;
        double bullets = 0;
        const uint64_t rebuildsBefore = city.engine().Service<platform::PhysicsWorld>().rebuildCount();
        for (auto _ : state) {
            city.KeepBulletsFlying();
            bullets += city.inFlight();
            const uint64_t before = bench::AllocationCount();
            const uint64_t bulletBefore = bench::BulletAllocationCount();
            const auto start = bench::ThreadCpuClock::now();
            city.engine().Frame(1.0 / 60);
            const auto end = bench::ThreadCpuClock::now();
            const uint64_t made = bench::AllocationCount() - before;
            allocations += made;
            bulletAllocations += bench::BulletAllocationCount() - bulletBefore;
            allocatingFrames += made > 0;
            city.KeepPlayerAlive();
            frames.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        const double count = std::max<double>(1, static_cast<double>(frames.size()));
        std::sort(frames.begin(), frames.end());
        if (!frames.empty()) {
            state.counters["cpu_us_median"] = frames[frames.size() / 2];
            state.counters["cpu_us_p99"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
            state.counters["cpu_us_max"] = frames.back();
        }
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / count;
        state.counters["frames_allocating_pct"] = 100.0 * allocatingFrames / count;
        state.counters["bullet_allocs_per_frame"] = static_cast<double>(bulletAllocations) / count;
        state.counters["bullets_in_flight"] = bullets / count;
        state.counters["characters"] = city.Characters();
        state.counters["cars"] = city.Cars();
        auto& physics = city.engine().Service<platform::PhysicsWorld>();
        state.counters["bodies"] = static_cast<double>(physics.bodyCount());
        state.counters["rebuilds_per_step"] =
            static_cast<double>(physics.rebuildCount() - rebuildsBefore) / count;
        state.counters["load_ms"] = city.loadMs();
        state.counters["peak_rss_mb"] = PeakRssMb();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(GameplayBusyFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("far_points_x10")
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);

// What one spawn and one death cost on the busy city's own templates, apart from the frame around them:
// the street is the loaded Gameplay of GameplayBusyFrame, so each figure is the median of many repetitions
// of the same act. Arg 0, spawn: NPCSpawner.SpawnCharacter (the copy made and woken) and the frame after it
// (the copy's first frame); Arg 1, death: a lethal TakeDamage (ragdoll, cash, alert, spawner event) and the
// frame after it; Arg 2, the same death among the bench's 100 people (the alert reaches a crowd, which
// flees); each against a frame with nothing happening. Allocations are counted inside the act.
struct ActCost {
    std::vector<double> actUs, nextFrameUs, quietFrameUs;
    uint64_t allocations = 0;
    int acts = 0;

    void Report(benchmark::State& state) const {
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v.empty() ? 0.0 : v[v.size() / 2];
        };
        state.counters["act_us"] = median(actUs);
        state.counters["next_frame_us"] = median(nextFrameUs);
        state.counters["quiet_frame_us"] = median(quietFrameUs);
        state.counters["allocs_per_act"] = static_cast<double>(allocations) / std::max(acts, 1);
    }
};

template <class F>
double TimedUs(F&& act) {
    const auto start = bench::ThreadCpuClock::now();
    act();
    return std::chrono::duration<double, std::micro>(bench::ThreadCpuClock::now() - start).count();
}

game::NPCSpawner* SpawnerNearPlayer(BusyCity& city) {
    platform::GameObject* player = city.engine().FindGameObject("Player");
    auto& nav = city.engine().Service<platform::NavMeshWorld>();
    const Vector3 at = player->transform().position() + Vector3(6, 0, 6);
    const auto hit = nav.SamplePosition(at, 4);
    platform::GameObject* point =
        platform::Instantiate(platform::LoadTemplate("CivilianSpawner"), hit ? hit->position : at,
                              platform::Quaternion(1, 0, 0, 0));
    auto* spawner = point->GetComponent<game::NPCSpawner>();
    spawner->civilians = {platform::LoadTemplate("City Civilian")};
    return spawner;
}

void GameplaySpawnAndDeathCost(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    const bool death = state.range(0) >= 1;
    const bool crowd = state.range(0) == 2;
    const std::string dir = BakedCacheDir(state);
    if (dir.empty()) return;
    {
        BusyCity city;
        if (!LoadOrSkip(state, dir, city)) return;
        game::NPCSpawner* spawner = SpawnerNearPlayer(city);
        platform::Engine& engine = city.engine();
        if (crowd) {
            city.AddPeople(0);
            for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60);
        }
        auto frame = [&] { engine.Frame(1.0 / 60); };
        ActCost cost;
        for (auto _ : state) {
            // The culling volume already stands on the new point: it spawns once on its own at the first
            // step; the act is the spawner's own call after that copy is gone.
            spawner->DestroyCharacter();
            for (int i = 0; i < 3; ++i) frame();
            cost.quietFrameUs.push_back(TimedUs(frame));
            if (!death) {
                const uint64_t before = bench::AllocationCount();
                cost.actUs.push_back(TimedUs([&] { spawner->SpawnCharacter(); }));
                cost.allocations += bench::AllocationCount() - before;
            } else {
                spawner->SpawnCharacter();
                for (int i = 0; i < 30; ++i) frame();
                auto* health =
                    spawner->character ? spawner->character->GetComponent<game::HealthManager>() : nullptr;
                if (!health) {
                    state.SkipWithError("the spawner made no character");
                    return;
                }
                const uint64_t before = bench::AllocationCount();
                cost.actUs.push_back(TimedUs([&] { health->TakeDamage(health->health + 1); }));
                cost.allocations += bench::AllocationCount() - before;
            }
            ++cost.acts;
            cost.nextFrameUs.push_back(TimedUs(frame));
            city.KeepPlayerAlive();
        }
        cost.Report(state);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(GameplaySpawnAndDeathCost)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("spawn_death_crowd")
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
