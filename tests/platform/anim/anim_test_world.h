#pragma once

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller_loader.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "support/call_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform::anim_test {

// A controller from JSON text that must be valid.
inline AssetRef<AnimatorController> Controller(const std::string& json) {
    std::vector<std::string> errors;
    auto controller = ParseAnimatorController(json, "test.json", errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    return AssetRef<AnimatorController>(controller, "Test");
}

// Stands in for the game's relay behaviour: records each clip event with the frame it arrived in.
class EventProbe : public Behaviour {
  public:
    testing_support::CallLog* log = nullptr;

    void JumpForce() { Add("JumpForce"); }
    void Jumped() { Add("Jumped"); }
    void Footstep(int foot) { Add("Footstep" + std::to_string(foot)); }
    void Hit() { Add("Hit"); }
    void Describe(Fields& f) override {
        Behaviour::Describe(f);
        f.op("JumpForce", &EventProbe::JumpForce);
        f.op("Jumped", &EventProbe::Jumped);
        f.op("Footstep", &EventProbe::Footstep);
        f.op("Hit", &EventProbe::Hit);
    }

  private:
    void Add(const std::string& what) { log->Add(what + "@" + std::to_string(engine().time().frameCount())); }
};

// One object with an animator (and an event probe), attached to `engine`.
inline Animator& AddAnimated(Engine& engine, const std::string& json,
                             testing_support::CallLog* log = nullptr) {
    auto object = std::make_unique<GameObject>("Body");
    auto& animator = object->AddComponent<Animator>();
    animator.controller = Controller(json);
    if (log) object->AddComponent<EventProbe>().log = log;
    engine.AddRoot(std::move(object));
    return animator;
}

}  // namespace platform::anim_test
