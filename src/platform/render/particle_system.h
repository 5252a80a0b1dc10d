#pragma once

#include "platform/math/types.h"
#include "platform/render/gradient.h"
#include "platform/scene/behaviour.h"

#include <string_view>
#include <vector>

namespace platform {

class RenderWorld;

enum class ParticleStopAction { None, Disable, Destroy };

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

// Billboard particles simulated in world space on game time, in headless runs too (pooled effects rely on the
// stop action). A cycle lasts `duration`; `burstCount` particles leave at the start of each cycle and
// `emissionRate` per second during it. Particles leave from the object's position in a cone of `shapeAngle`
// degrees around its forward axis.
//
// isPlaying is true from Play until the system stops: emission over (Stop, or the end of a cycle that does
// not loop) and every particle dead. At that moment the stop action runs: "Disable" deactivates the object
// (so a pool sees it returned), "Destroy" destroys it.
class ParticleSystem : public Behaviour {
  public:
    // The most particles one system holds: content asking for more is refused at load, and a value set
    // while running is held to it, so a typo cannot reserve gigabytes.
    static constexpr int kMaxParticles = 100000;

    float duration = 1;  // seconds per cycle
    bool looping = false;
    bool playOnAwake = true;  // plays whenever the object is enabled (pooled effects replay on reuse)
    float startLifetime = 1;  // seconds
    float startSpeed = 5;     // metres per second
    float startSize = 0.2f;   // metres
    Color startColor{1, 1, 1, 1};
    float gravityModifier = 0;  // share of gravity pulling the particles down
    float emissionRate = 10;    // particles per second during a cycle
    int burstCount = 0;         // particles at the start of each cycle
    int maxParticles = 200;
    float shapeAngle = 25;        // degrees, cone half-angle; 180 sprays every way
    float endSizeMultiplier = 1;  // size at death relative to the start size (linear over the lifetime)
    bool useColorOverLifetime = false;
    Gradient colorOverLifetime;  // multiplies startColor
    ParticleStopAction stopAction = ParticleStopAction::None;

    void Describe(Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;

    void Play();
    // Emission stops; living particles finish their lives.
    void Stop();
    // Removes every particle at once (the system keeps its playing state).
    void Clear();
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances by dt game seconds; Update calls it with the frame's deltaTime.
    void Simulate(float dt);

    // The colour and size a particle shows now.
    Color CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Emit(int count);
    void Finish();

    RenderWorld* world_ = nullptr;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    bool burstPending_ = false;
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::ParticleStopAction> {
    static constexpr std::string_view names[] = {"None", "Disable", "Destroy"};
};
