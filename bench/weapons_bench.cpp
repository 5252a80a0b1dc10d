// A rifle of the player's loadout held on the fire button for 60 s of game time (fireRate 0.1, 4 bullets per
// shot, bullets slowed to 20 m/s so that about 60 are in flight) into a wall 30 m away (arg 0) or into a row
// of the content's TestCharacters standing before that wall (arg 1): the bullets come from the "Bullet" pool
// and their blood, holes and sparks from theirs. Reported: heap allocations per frame after the first second
// (allocs_per_frame), bullets in flight on average (in_flight), the CPU time of a whole frame (frame_ms) and
// of the same world with the button up (idle_frame_ms); their difference is what the weapon, its bullets and
// their effects cost (weapon_ms). The pools are sized for this fire: a hole stays 6 s, so about 240 are shown
// at once; smaller pools grow by one object per empty request until they reach that.
#include "alloc_counter.h"
#include "core/event_manager.h"
#include "core/pool_manager.h"
#include "core/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"
#include "player/action_state_manager.h"
#include "player/aim_state_manager.h"
#include "weapons/bullet.h"
#include "weapons/weapon_ammo.h"
#include "weapons/weapon_bloom.h"
#include "weapons/weapon_class_manager.h"
#include "weapons/weapon_manager.h"
#include "weapons/weapon_recoil.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using platform::GameObject;
using platform::Vector3;

struct Range {
    platform::Engine engine;
    game::EventManager* bus = nullptr;
    game::WeaponManager* gun = nullptr;
    GameObject* pools = nullptr;

    explicit Range(bool characters) {
        platform::Log::SetConsoleEnabled(false);
        bus = &engine.CreateGameObject("EventManager").AddComponent<game::EventManager>();
        pools = &engine.CreateGameObject("Pools");
        auto pm = std::make_unique<GameObject>("PoolManager");
        auto& manager = pm->AddComponent<game::PoolManager>();
        const std::pair<const char*, int> entries[] = {
            {"Bullet", 90}, {"Blood", 40}, {"BulletHole", 240}, {"Spark", 40}, {"Explosion", 1}};
        for (auto [name, size] : entries)
            manager.pools.push_back(
                {name, platform::LoadTemplate(name), platform::Ref<GameObject>(pools), size});
        engine.AddRoot(std::move(pm));
        platform::Instantiate(platform::LoadTemplate("GameplaySounds"));
        Box("Ground", {0, -0.5f, 0}, {80, 1, 80}, "Ground");
        Box("Wall", {0, 2, 37}, {40, 6, 1}, "Default");
        if (characters) {
            const auto character = platform::LoadTemplate("TestCharacter");
            for (int i = 0; i < 5; ++i)
                platform::Instantiate(character, Vector3(-1.0f + 0.5f * i, 0, 34),
                                      platform::Quaternion(1, 0, 0, 0));
        }
        auto player = std::make_unique<GameObject>("Player");
        player->AddComponent<game::ActionStateManager>();
        // Only its aim point is used: each shot turns the barrel to it before the spread is added.
        auto& aim = player->AddComponent<game::AimStateManager>();
        GameObject& aimPoint = engine.CreateGameObject("Aim Point");
        aimPoint.transform().SetLocalPosition({0, 1.3f, 36});
        aim.aimPos = &aimPoint;
        auto& loadout = player->AddComponent<game::WeaponClassManager>();
        auto rifle = std::make_unique<GameObject>("Rifle");
        rifle->transform().SetLocalPosition({0, 1.3f, 0});
        gun = &rifle->AddComponent<game::WeaponManager>();
        gun->fireRate = 0.1f;
        gun->bulletsPerShot = 4;
        gun->damage = 20;
        gun->bulletVelocity = 0.4f;  // 20 m/s for the template's 0.02 kg
        gun->alertRadius = 25;
        gun->NPClayer = platform::Layers::GetMask("NPC");
        auto& ammo = rifle->AddComponent<game::WeaponAmmo>();
        ammo.clipSize = 1000000;
        rifle->AddComponent<game::WeaponBloom>().defaultBoomAngle = 1.5f;
        rifle->AddComponent<game::WeaponRecoil>();
        rifle->AddComponent<platform::AudioSource>().playOnAwake = false;
        GameObject& barrel = rifle->AddChild(std::make_unique<GameObject>("Barrel"));
        barrel.transform().SetLocalPosition({0, 0, 0.4f});
        gun->barrelPos = &barrel;
        loadout.weapons.emplace_back(gun);
        player->AddChild(std::move(rifle));
        engine.AddRoot(std::move(player));
        engine.Frame(0.02);
    }

    void Box(const char* name, Vector3 at, Vector3 size, const char* layer) {
        auto o = std::make_unique<GameObject>(name);
        o->SetLayer(platform::Layers::NameToLayer(layer));
        o->transform().SetLocalPosition(at);
        o->AddComponent<platform::BoxCollider>().SetSize(size);
        engine.AddRoot(std::move(o));
    }

    int InFlight() const {
        int n = 0;
        for (const auto& c : pools->children())
            if (c->activeSelf() && c->name() == "Bullet") ++n;
        return n;
    }
};

constexpr int kFrames = 3000;  // 60 s of 0.02 s frames
constexpr int kWarmup = 50;    // the first second

void BM_ContinuousFire(benchmark::State& state) {
    const bool characters = state.range(0) != 0;
    double fireMs = 0, idleMs = 0, allocs = 0, idleAllocs = 0, inFlight = 0;
    for (auto _ : state) {
        {
            Range range(characters);
            range.bus->OnShootButtonDown.Raise();
            uint64_t allocStart = 0;
            Clock::duration busy{};
            long flying = 0;
            for (int i = 0; i < kFrames; ++i) {
                if (i == kWarmup) allocStart = bench::AllocationCount();
                const auto t0 = Clock::now();
                range.engine.Frame(0.02);
                if (i >= kWarmup) {
                    busy += Clock::now() - t0;
                    flying += range.InFlight();
                }
            }
            const int measured = kFrames - kWarmup;
            allocs += static_cast<double>(bench::AllocationCount() - allocStart) / measured;
            fireMs += std::chrono::duration<double, std::milli>(busy).count() / measured;
            inFlight += static_cast<double>(flying) / measured;
            state.SetIterationTime(std::chrono::duration<double>(busy).count());
        }
        {
            Range range(characters);
            if (state.range(1) != 0) {
                range.gun->bulletsPerShot = 0;
                range.bus->OnShootButtonDown.Raise();
            }
            Clock::duration busy{};
            uint64_t allocStart = 0;
            for (int i = 0; i < kFrames / 4; ++i) {
                if (i == kWarmup) allocStart = bench::AllocationCount();
                const auto t0 = Clock::now();
                range.engine.Frame(0.02);
                if (i >= kWarmup) busy += Clock::now() - t0;
            }
            idleAllocs +=
                static_cast<double>(bench::AllocationCount() - allocStart) / (kFrames / 4 - kWarmup);
            idleMs += std::chrono::duration<double, std::milli>(busy).count() / (kFrames / 4 - kWarmup);
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = allocs / n;
    state.counters["idle_allocs_per_frame"] = idleAllocs / n;
    state.counters["in_flight"] = inFlight / n;
    state.counters["frame_ms"] = fireMs / n;
    state.counters["idle_frame_ms"] = idleMs / n;
    state.counters["weapon_ms"] = (fireMs - idleMs) / n;
}
BENCHMARK(BM_ContinuousFire)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
