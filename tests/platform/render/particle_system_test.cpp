#include "platform/render/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// A short one-shot effect, as the pooled blood and spark effects are authored.
ParticleSystem& AddBurst(Engine& engine, ParticleStopAction action, GameObject** objectOut = nullptr) {
    auto o = std::make_unique<GameObject>("Spark");
    auto& ps = o->AddComponent<ParticleSystem>();
    ps.duration = 0.1f;
    ps.looping = false;
    ps.emissionRate = 0;
    ps.burstCount = 6;
    ps.startLifetime = 0.49f;  // between frame ends, so float steps cannot blur which frame it dies in
    ps.stopAction = action;
    GameObject& attached = engine.AddRoot(std::move(o));
    if (objectOut) *objectOut = &attached;
    return ps;
}

TEST(ParticleSystem, BurstLivesItsLifetimeThenTheDisableActionDeactivatesTheObject) {
    Engine engine;
    GameObject* obj = nullptr;
    ParticleSystem& ps = AddBurst(engine, ParticleStopAction::Disable, &obj);
    EXPECT_TRUE(ps.isPlaying());
    engine.Frame(0.02);
    EXPECT_EQ(ps.particleCount(), 6);
    // Alive through 0.48 s of age (the burst left in the first frame, aged 0.02 there).
    for (int i = 0; i < 23; ++i) engine.Frame(0.02);
    EXPECT_EQ(ps.particleCount(), 6);
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_TRUE(ps.isPlaying());
    engine.Frame(0.02);  // age 0.50: every particle is dead, emission long over
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(obj->activeSelf());
}

TEST(ParticleSystem, PooledReuseReplaysFromTheNewPlace) {
    Engine engine;
    GameObject* obj = nullptr;
    ParticleSystem& ps = AddBurst(engine, ParticleStopAction::Disable, &obj);
    ps.startSpeed = 0;
    for (int i = 0; i < 30; ++i) engine.Frame(0.02);
    ASSERT_FALSE(obj->activeSelf());
    // A pool hands it out (activate), then the caller places it.
    obj->SetActive(true);
    obj->transform().SetPosition({10, 0, 0});
    EXPECT_TRUE(ps.isPlaying());
    engine.Frame(0.02);
    ASSERT_EQ(ps.particleCount(), 6);
    EXPECT_FLOAT_EQ(ps.particles()[0].position.x, 10);
}

TEST(ParticleSystem, StopActionsNoneAndDestroy) {
    Engine engine;
    GameObject* kept = nullptr;
    GameObject* gone = nullptr;
    ParticleSystem& none = AddBurst(engine, ParticleStopAction::None, &kept);
    AddBurst(engine, ParticleStopAction::Destroy, &gone);
    auto goneToken = gone->lifeToken();
    for (int i = 0; i < 30; ++i) engine.Frame(0.02);
    EXPECT_FALSE(none.isPlaying());
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_FALSE(goneToken.alive());
}

TEST(ParticleSystem, LoopingEmitsAtItsRateUntilStoppedThenFinishes) {
    Engine engine;
    auto o = std::make_unique<GameObject>("Smoke");
    auto& ps = o->AddComponent<ParticleSystem>();
    ps.looping = true;
    ps.duration = 1;
    ps.emissionRate = 50;  // one per 0.02 s frame
    ps.startLifetime = 0.2f;
    ps.stopAction = ParticleStopAction::Disable;
    GameObject& obj = engine.AddRoot(std::move(o));
    for (int i = 0; i < 100; ++i) engine.Frame(0.02);  // two seconds: well past one cycle
    EXPECT_TRUE(ps.isPlaying());
    // Lifetime 0.2 s at one particle per frame: about ten alive at any time.
    EXPECT_GE(ps.particleCount(), 9);
    EXPECT_LE(ps.particleCount(), 11);
    ps.Stop();
    engine.Frame(0.02);
    EXPECT_TRUE(ps.isPlaying());  // the last particles still fly
    EXPECT_TRUE(obj.activeSelf());
    for (int i = 0; i < 12; ++i) engine.Frame(0.02);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(obj.activeSelf());
}

TEST(ParticleSystem, ColourAndSizeOverLifetimeAndTheParticleCap) {
    Engine engine;
    ParticleSystem& ps = AddBurst(engine, ParticleStopAction::None);
    ps.burstCount = 500;
    ps.maxParticles = 40;
    ps.startColor = {1, 0.5f, 1, 1};
    ps.useColorOverLifetime = true;
    ps.colorOverLifetime = Gradient::Between({1, 1, 1, 1}, {0, 1, 1, 0});
    ps.endSizeMultiplier = 3;
    engine.Frame(0.02);
    EXPECT_EQ(ps.particleCount(), 40);
    Particle p = ps.particles()[0];
    p.age = p.lifetime * 0.5f;
    const Color c = ps.CurrentColor(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.g, 0.5f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
    EXPECT_NEAR(ps.CurrentSize(p), ps.startSize * 2, 1e-5f);
}

TEST(ParticleSystem, FrozenWhileGameTimeStands) {
    Engine engine;
    GameObject* obj = nullptr;
    ParticleSystem& ps = AddBurst(engine, ParticleStopAction::Disable, &obj);
    engine.Frame(0.02);
    engine.time().SetTimeScale(0);
    for (int i = 0; i < 100; ++i) engine.Frame(0.02);
    EXPECT_EQ(ps.particleCount(), 6);
    EXPECT_TRUE(obj->activeSelf());
}

}  // namespace
}  // namespace platform
