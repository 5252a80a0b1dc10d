// 100 player-like characters (capsule mover, movement, aim and health managers, the model's Animator with
// the clip relay, a follow camera) walking, turning and jumping on a ground slab.
#include "alloc_counter.h"
#include "core/event_manager.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller_loader.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_backend.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/layers.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "player/aim_state_manager.h"
#include "player/animation_event_manager.h"
#include "player/movement_state_manager.h"
#include "player/player_health.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::GameObject;
using platform::Vector3;

constexpr int kCharacters = 100;
constexpr int kFrames = 3000;
constexpr int kWarmupFrames = 50;  // the first second: state objects, first poses, caches

// Builds the player detached from the engine and hands it over last, with its children in place
// and its references set. The controller is shared by the characters; the other objects made here
// are the player's own.
void AddPlayer(platform::Engine& engine, const platform::AssetRef<platform::AnimatorController>& controller,
               const Vector3& at) {
    auto p = std::make_unique<GameObject>("Player");
    p->SetLayer(platform::Layers::NameToLayer("Player"));
    p->transform().SetLocalPosition(at);
    auto& c = p->AddComponent<platform::CharacterController>();
    c.SetRadius(0.4f);
    c.SetHeight(1.8f);
    // Half the height, so the capsule's bottom is at the object's origin and a player placed at y
    // = 0 starts with its feet on the slab.
    c.SetCenter({0, 0.9f, 0});
    auto& movement = p->AddComponent<game::MovementStateManager>();
    movement.groundYOffset = -0.2f;
    // Must name the layer the benchmark gives its slab, or the mask would not cover the ground the
    // players walk on.
    movement.groundMask = platform::Layers::GetMask("Ground");
    movement.gravity = -20;
    movement.jumpForce = 9;
    auto& aim = p->AddComponent<game::AimStateManager>();
    aim.aimMask = platform::Layers::GetMask("Default", "Ground");
    p->AddComponent<game::PlayerHealth>();
    auto model = std::make_unique<GameObject>("Model");
    model->AddComponent<platform::Animator>().controller = controller;
    model->AddComponent<game::AnimationEventManager>();
    p->AddChild(std::move(model));
    GameObject& pivot = p->AddChild(std::make_unique<GameObject>("camFollowPos"));
    pivot.transform().SetLocalPosition({0, 1.6f, 0});
    aim.camFollowPos = platform::Ref<GameObject>(&pivot);
    // A root object, not a child like the pivot, so the player's transform does not carry it
    // along.
    GameObject& aimPoint = engine.CreateGameObject("Aim Point");
    aim.aimPos = platform::Ref<GameObject>(&aimPoint);
    auto rig = std::make_unique<GameObject>("Follow Camera");
    rig->AddComponent<platform::FollowCamera>().follow = platform::Ref<GameObject>(&pivot);
    p->AddChild(std::move(rig));
    engine.AddRoot(std::move(p));
}

void BM_PlayerCharacters(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    std::vector<std::string> errors;
    auto controller = platform::AssetRef<platform::AnimatorController>(
        platform::LoadAnimatorControllerFile(std::string(GRIDLOCK_CONTENT_DIR) + "/controllers/Player.json",
                                             errors),
        "Player");
    for (auto _ : state) {
        platform::Engine engine;
        // Has to exist before the event bus is fetched through EventManager::instance below, where
        // the result is dereferenced unchecked.
        engine.CreateGameObject("EventManager").AddComponent<game::EventManager>();
        auto ground = std::make_unique<GameObject>("Ground");
        ground->SetLayer(platform::Layers::NameToLayer("Ground"));
        // The slab is 1 thick, so its top lies at y = 0, the height the players are placed at.
        ground->transform().SetLocalPosition({0, -0.5f, 0});
        ground->AddComponent<platform::BoxCollider>().SetSize({400, 1, 400});
        engine.AddRoot(std::move(ground));
        GameObject& cam = engine.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<platform::Camera>();
        // Ten to a row, 6 apart: player 37 stands at x = 42, z = 18, and the last at 54, 54, well
        // inside the slab's 200 reach.
        for (int i = 0; i < kCharacters; ++i)
            AddPlayer(engine, controller, {(i % 10) * 6.0f, 0, (i / 10) * 6.0f});
        auto& input = *engine.Service<platform::Input>().scripted();
        game::EventManager& bus = *game::EventManager::instance.Get();

        uint64_t allocsAfterWarmup = 0;
        double seconds = 0;
        for (int f = 0; f < kFrames; ++f) {
            const float a = 0.01f * static_cast<float>(f);
            // One scripted stick serves the whole engine. The two axes swing at different rates,
            // so the direction keeps changing; it is set before t0 and stays out of the timed
            // span.
            input.SetStick({std::sin(a), std::cos(a * 0.7f)});
            // Taken before frame 50 runs, so the count covers frames 50 to 2999, which is the 2950
            // that allocs_per_frame divides by. kFrames must stay above kWarmupFrames for that to
            // hold.
            if (f == kWarmupFrames) allocsAfterWarmup = bench::AllocationCount();
            const auto t0 = std::chrono::steady_clock::now();
            // Fires at frames 75, 225 and so on up to 2925, 20 jumps 3 simulated seconds apart.
            // The raise is inside the timed span, so its handlers' cost counts.
            if (f % 150 == 75) bus.OnJump.Raise();
            engine.Frame(0.02);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        const uint64_t allocs = bench::AllocationCount() - allocsAfterWarmup;
        // Unlike the allocation count, the time includes the warm-up frames, so it is divided by
        // all 300,000 character frames: 1.5 seconds in total would read as 5.
        state.counters["us_per_character_frame"] = seconds * 1e6 / (kFrames * kCharacters);
        state.counters["allocs_per_frame"] = static_cast<double>(allocs) / (kFrames - kWarmupFrames);
    }
}
// One iteration already holds 3000 frames. The benchmark's own time also includes building the
// scene, so the per-frame cost is to be read from the counters.
BENCHMARK(BM_PlayerCharacters)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
