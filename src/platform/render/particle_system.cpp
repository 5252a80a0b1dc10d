/*
 * Runs a particle effect from Play to its stop action. Play only sets state; Simulate does the
 * work, in the order burst, motion, removal of the dead, steady emission, end of cycle, finish.
 * playing_ covers the whole run, while emitting_ covers just the part that makes new particles, so
 * an effect can drain after emission ends. The renderer reaches the system through the
 * RenderWorld, which it joins on enable and leaves on disable.
 */
#include "platform/render/particle_system.h"

#include "platform/math/random.h"
#include "platform/render/render_world.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/count_limit.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::Describe(Fields& f) {
    Behaviour::Describe(f);
    f("duration", duration);
    f("looping", looping);
    f("playOnAwake", playOnAwake);
    f("startLifetime", startLifetime);
    f("startSpeed", startSpeed);
    f("startSize", startSize);
    f("startColor", startColor);
    f("gravityModifier", gravityModifier);
    f("emissionRate", emissionRate);
    f("burstCount", burstCount);
    f("maxParticles", maxParticles);
    f("shapeAngle", shapeAngle);
    f("endSizeMultiplier", endSizeMultiplier);
    f("useColorOverLifetime", useColorOverLifetime);
    f("colorOverLifetime", colorOverLifetime);
    f("stopAction", stopAction);
    f.op("Play", &ParticleSystem::Play);
    f.op("Stop", &ParticleSystem::Stop);
    f.op("Clear", &ParticleSystem::Clear);
}

// Both checks run before the results are combined, so a bad maxParticles doesn't keep burstCount
// from being checked.
bool ParticleSystem::Validate(std::vector<std::string>& errors) const {
    const bool max = CheckCountLimit(errors, "maxParticles", maxParticles, kMaxParticles);
    const bool burst = CheckCountLimit(errors, "burstCount", burstCount, kMaxParticles);
    return max && burst;
}

void ParticleSystem::OnEnable() {
    world_ = &engine().Service<RenderWorld>();
    world_->Add(this);
    if (playOnAwake) {
        // A pooled effect comes back fresh, whatever state it was put away in.
        particles_.clear();
        playing_ = false;
        Play();
    }
}

void ParticleSystem::OnDisable() {
    if (world_) world_->Remove(this);
}

// Does nothing while emitting. Called while the last particles are still dying, it starts a new
// cycle and keeps them; only a finished system starts empty.
void ParticleSystem::Play() {
    if (playing_ && emitting_) return;
    if (!playing_) particles_.clear();
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, kMaxParticles)));
    // The burst leaves at the next step, from wherever the object is by then: a pool enables an effect
    // first and places it afterwards.
    burstPending_ = true;
}

// The stop action isn't run here: Simulate runs it once no particles are left.
void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Update() {
    Simulate(static_cast<float>(engine().time().deltaTime()));
}

void ParticleSystem::Simulate(float dt) {
    if (!playing_) return;
    // The flag is cleared first, as the end of a looping cycle below sets it again for the next
    // step.
    if (burstPending_) {
        burstPending_ = false;
        Emit(burstCount);
    }
    const Vector3 gravity(0, -kGravity * gravityModifier, 0);
    // Velocity changes before position and the new velocity is used: with full gravity and dt 0.1,
    // a particle at rest gains -0.981 m/s and drops 0.0981 m.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // The dead go before steady emission so that their places under the cap can be reused in the
    // same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        const float before = cycleTime_;
        cycleTime_ += dt;
        // Counts only the part of the step inside the cycle: with duration 1, going from 0.95 to
        // 1.05 gives 0.05 s.
        const float active = std::min(cycleTime_, duration) - std::min(before, duration);
        emitDebt_ += std::max(0.0f, active) * emissionRate;
        // Held to the cap before the cast: a huge emission rate must not overflow the count.
        emitDebt_ = std::min(emitDebt_, static_cast<float>(kMaxParticles));
        // The fraction is carried over, or low rates would never emit: at 10 per second and steps
        // of 0.016 s each adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
        const int whole = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(whole);
        Emit(whole);
        if (cycleTime_ >= duration) {
            // Looping needs a positive duration, since fmod by zero gives NaN. With duration 0 the
            // effect is a single burst.
            if (looping && duration > 0) {
                cycleTime_ = std::fmod(cycleTime_, duration);
                burstPending_ = true;
            } else {
                emitting_ = false;
            }
        }
    }
    // Must stay the last step, because the stop action may disable or destroy the object.
    if (!emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::Finish() {
    playing_ = false;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            engine().Destroy(gameObject());
            break;
    }
}

// Adds particles until the count or the cap is reached and drops the rest. Lowering maxParticles
// during a run removes none; emission waits until enough have died.
void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    Random& random = engine().random();
    const Transform& t = transform();
    const Vector3 origin = t.position();
    const Quaternion rotation = t.rotation();
    const float maxAngle = glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f));
    const int cap = std::clamp(maxParticles, 0, kMaxParticles);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < cap; ++i) {
        // Uniform over the spherical cap: cos(theta) uniform in [cos(max), 1].
        const float cosTheta = 1 - random.Value() * (1 - std::cos(maxAngle));
        const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        const float phi = random.Range(0.0f, 6.2831853f);
        const Vector3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        Particle p;
        p.position = origin;
        p.velocity = rotation * local * startSpeed;
        // CurrentColor and CurrentSize divide by the lifetime, so it may not be zero.
        p.lifetime = std::max(1e-3f, startLifetime);
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (!useColorOverLifetime) return p.color;
    // The gradient is read at the share of life used up and scales alpha too, which allows fading
    // out.
    const Color g = colorOverLifetime.Evaluate(p.age / p.lifetime);
    return {p.color.r * g.r, p.color.g * g.g, p.color.b * g.b, p.color.a * g.a};
}

// A size of 0.2 with an end multiplier of 3 is 0.2 * (1 + 2 * 0.5) = 0.4 at half life.
float ParticleSystem::CurrentSize(const Particle& p) const {
    const float u = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * (1 + (endSizeMultiplier - 1) * u);
}

GRIDLOCK_REGISTER_COMPONENT(ParticleSystem)

}  // namespace platform
