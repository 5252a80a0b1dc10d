/*
 * Builds a small playable scene in code and gives tests short ways to drive it: set the stick, run
 * frames, read the recorded bus events. The constructor puts the objects together in the order
 * they depend on, hands them to the engine and then starts the event trace, which the destructor
 * stops. Objects belong to the engine and the struct keeps plain pointers to them. No frame runs
 * during construction, so a test can still change fields before the components first update.
 */
#pragma once

#include "core/event_manager.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller_loader.h"
#include "platform/events/event_trace.h"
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

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::player_test {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// The game's player controller, read once per test binary.
inline platform::AssetRef<platform::AnimatorController> PlayerController() {
    // The static local is filled on the first call and shared afterwards, so the JSON is parsed
    // once however many worlds are built. Errors in the file are therefore reported only in the
    // test that happens to call first.
    static platform::AssetRef<platform::AnimatorController> ref = [] {
        std::vector<std::string> errors;
        auto c = platform::LoadAnimatorControllerFile(
            std::string(GRIDLOCK_CONTENT_DIR) + "/controllers/Player.json", errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        return platform::AssetRef<platform::AnimatorController>(c, "Player");
    }();
    return ref;
}

// Which optional parts the player gets. The defaults build the whole player, so a test names only
// what it leaves out.
struct PlayerParts {
    bool mover = true;
    bool animator = true;
    bool followCamera = true;
};

// A ground slab, the board, a main camera and a player built like the template: mover and the three managers
// on the root, the model with its Animator and relay, the camera pivot and a follow camera.
struct PlayerWorld {
    // Owns the objects behind the pointers below, so none of them may be used after the world is
    // gone.
    platform::Engine engine;
    GameObject* player = nullptr;
    GameObject* model = nullptr;
    GameObject* pivot = nullptr;
    EventManager* bus = nullptr;
    MovementStateManager* movement = nullptr;
    AimStateManager* aim = nullptr;
    PlayerHealth* health = nullptr;
    platform::Animator* animator = nullptr;
    // Stays null when the player is built without a follow camera.
    platform::FollowCamera* vCam = nullptr;
    platform::CharacterController* mover = nullptr;

    explicit PlayerWorld(PlayerParts parts = {}, bool groundUnder = true) {
        platform::Log::SetConsoleEnabled(false);
        engine.SetScreenSize(1920, 1080);
        bus = &engine.CreateGameObject("EventManager").AddComponent<EventManager>();
        // A slab 1 high centred at -0.5 has its top at 0, the height at which the player stands.
        if (groundUnder) Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, "Ground");
        auto cam = std::make_unique<GameObject>("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<platform::Camera>();
        engine.AddRoot(std::move(cam));

        auto p = std::make_unique<GameObject>("Player");
        p->SetLayer(platform::Layers::NameToLayer("Player"));
        if (parts.mover) {
            auto& c = p->AddComponent<platform::CharacterController>();
            c.SetRadius(0.4f);
            c.SetHeight(1.8f);
            // Half of the height of 1.8, which puts the bottom of the capsule at the object's
            // origin and so on the ground.
            c.SetCenter({0, 0.9f, 0});
        }
        movement = &p->AddComponent<MovementStateManager>();
        movement->groundYOffset = -0.2f;
        movement->groundMask = platform::Layers::GetMask("Ground");
        // Differs from the other speeds that the movement tests expect, 4 and 2, so a check can
        // tell which one was picked.
        movement->aimMoveSpeed = 1.5f;
        aim = &p->AddComponent<AimStateManager>();
        health = &p->AddComponent<PlayerHealth>();
        auto m = std::make_unique<GameObject>("Model");
        if (parts.animator) m->AddComponent<platform::Animator>().controller = PlayerController();
        m->AddComponent<AnimationEventManager>();
        model = &p->AddChild(std::move(m));
        pivot = &p->AddChild(std::make_unique<GameObject>("camFollowPos"));
        pivot->transform().SetLocalPosition({0, 1.6f, 0});
        aim->camFollowPos = platform::Ref<GameObject>(pivot);
        if (parts.followCamera) {
            auto f = std::make_unique<GameObject>("Follow Camera");
            vCam = &f->AddComponent<platform::FollowCamera>();
            vCam->follow = platform::Ref<GameObject>(pivot);
            vCam->fieldOfView = 55;
            p->AddChild(std::move(f));
        }
        // The player enters the scene only when it is complete with its children and references.
        // Pointers taken earlier stay valid, since ownership moves and the objects do not.
        player = &engine.AddRoot(std::move(p));
        // Looked up on the model instead of saved while building, because the Animator is added
        // only when the parts ask for it.
        animator = model->GetComponent<platform::Animator>();
        mover = player->GetComponent<platform::CharacterController>();
        // The trace is one object shared by the tests in the process, so events from an earlier
        // test are dropped before recording starts.
        platform::EventTrace::Get().Clear();
        platform::EventTrace::Get().SetEnabled(true);
    }
    // Switches the shared trace off again, so that a later test without this world does not record
    // by accident.
    ~PlayerWorld() { platform::EventTrace::Get().SetEnabled(false); }

    // Adds a solid box as a root object. The layer is given by name, and a caller who wants a
    // trigger sets that on the returned object's collider.
    GameObject& Box(const char* name, Vector3 position, Vector3 scale, const char* layer) {
        auto o = std::make_unique<GameObject>(name);
        o->SetLayer(platform::Layers::NameToLayer(layer));
        o->transform().SetLocalPosition(position);
        o->transform().SetLocalScale(scale);
        o->AddComponent<platform::BoxCollider>();
        return engine.AddRoot(std::move(o));
    }

    platform::ScriptedInputBackend& input() { return *engine.Service<platform::Input>().scripted(); }
    // The value stays in force over the following frames until the next call; nothing moves until
    // Frames runs.
    void Stick(float h, float v) { input().SetStick({h, v}); }
    void Frames(int n = 1) {
        // A fixed step of 0.02 s, 50 frames to the second, makes the positions and waiting times
        // in the tests repeatable.
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }
    // Takes the bus events out of the trace, so a second call returns only what happened since the
    // first. Payloads are dropped; a test that needs them reads the trace itself.
    std::vector<std::string> Traced() {
        std::vector<std::string> names;
        for (const auto& e : platform::EventTrace::Get().Take("bus")) names.push_back(e.event);
        return names;
    }
};

}  // namespace game::player_test
