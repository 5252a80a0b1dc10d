// Loads the toolkit demo scene from the game's real content and runs it: every engine component the scene
// uses must come out of JSON working, and the scene's bindings must reach what they name.
#include "app/demo/circle_walker.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_poser.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

struct DemoWorld {
    Engine engine{EngineConfig{GRIDLOCK_CONTENT_DIR, 1}};
    SceneManager& scenes = engine.Service<SceneManager>();
    DemoWorld() { Log::SetConsoleEnabled(false); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }
    GameObject& Find(const char* path) {
        GameObject* o = engine.FindGameObject(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return *o;
    }
    template <class T>
    T& Get(const char* path) {
        T* c = Find(path).GetComponent<T>();
        if (!c) ADD_FAILURE() << path << " has no " << typeid(T).name();
        return *c;
    }
};

TEST(ToolkitDemo, LoadsFromContentAndRuns) {
    DemoWorld w;
    ASSERT_TRUE(w.scenes.LoadSceneNow("Toolkit Demo")) << testing::PrintToString(w.scenes.lastErrors());
    auto& walker = w.Get<game::demo::CircleWalker>("Walker");
    const Vector3 centre = walker.centre;
    w.Frames(1);
    const Vector3 start = walker.transform().position();
    w.Frames(100);

    // The walker went 2 s at 1.4 m/s round its 3 m circle, staying on it, and walks.
    const Vector3 now = walker.transform().position();
    EXPECT_NEAR(glm::length(now - centre), walker.radius, 1e-3);
    EXPECT_NEAR(now.y, centre.y, 1e-4);
    const float travelled = std::acos(glm::dot(glm::normalize(start - centre), glm::normalize(now - centre)));
    EXPECT_NEAR(travelled * walker.radius, 1.4f * 2.0f, 0.05f);
    auto& walkAnim = w.Get<Animator>("Walker");
    EXPECT_EQ(walkAnim.GetCurrentState().name, "Walk");
    EXPECT_FLOAT_EQ(walkAnim.GetFloat("Speed"), 1.4f);
    EXPECT_EQ(w.Get<HumanoidPoser>("Walker").bodyKind(), HumanoidPoseKind::Walk);
    EXPECT_GT(w.Get<HumanoidPoser>("Walker").cyclePhase(), 0);
    // The other one stands.
    EXPECT_EQ(w.Get<Animator>("Idler").GetCurrentState().name, "Idle");
    EXPECT_EQ(w.Get<HumanoidPoser>("Idler").bodyKind(), HumanoidPoseKind::Idle);

    auto& fountain = w.Get<ParticleSystem>("Fountain");
    EXPECT_TRUE(fountain.isPlaying());
    EXPECT_GT(fountain.particleCount(), 10) << "a looping effect keeps emitting";
    EXPECT_GT(w.Get<LineRenderer>("Path").positionCount(), 2);
    EXPECT_FALSE(w.Get<Text>("Canvas/Title").text.empty());

    // The slider drives the sun.
    auto& sun = w.Get<Light>("Sun");
    EXPECT_EQ(sun.type, LightType::Directional);
    EXPECT_FLOAT_EQ(sun.intensity, 1);
    w.Get<Slider>("Canvas/Light Panel/Slider").SetValue(0.35f);
    EXPECT_FLOAT_EQ(sun.intensity, 0.35f);

    // Every sound button plays its generated sound as a one-shot on the speaker.
    auto& speaker = w.Get<AudioSource>("Speaker");
    auto& ui = w.engine.Service<UiSystem>();
    const char* buttons[] = {"Shot", "Bat Swing", "Bat Hit", "Grenade Pin", "Explosion", "Car Hit", "Click"};
    size_t expected = 0;
    for (const char* name : buttons) {
        const std::string path = std::string("Canvas/Sounds/") + name + " Button";
        GameObject& button = w.Find(path.c_str());
        ASSERT_NE(button.GetComponent<Button>(), nullptr) << path;
        EXPECT_TRUE(ui.Press(button)) << path;
        EXPECT_TRUE(ui.Release(button)) << path;
        EXPECT_EQ(speaker.oneShotCount(), ++expected) << path;
    }
    EXPECT_TRUE(speaker.isPlaying());
}

}  // namespace
}  // namespace platform
