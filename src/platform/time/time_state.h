#pragma once

#include <cstdint>

namespace platform {

// The engine's clocks. Game time advances by the scaled frame time; real time by the unscaled one.
class TimeState {
  public:
    static constexpr double kFixedStep = 0.02;  // seconds of game time per physics step
    static constexpr int kMaxFixedStepsPerFrame = 8;

    double time() const { return time_; }
    double realtimeSinceStartup() const { return realtime_; }
    float deltaTime() const { return inFixedStep_ ? static_cast<float>(kFixedStep) : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Frame step 1.
    void BeginFrame(double realDt) {
        ++frameCount_;
        unscaledDeltaTime_ = static_cast<float>(realDt);
        deltaTime_ = static_cast<float>(realDt * timeScale_);
        time_ += realDt * timeScale_;
        realtime_ += realDt;
        accumulator_ += realDt * timeScale_;
    }
    // How many fixed steps this frame runs; drops time beyond the cap rather than spiralling.
    int TakeFixedSteps() {
        int steps = 0;
        while (accumulator_ >= kFixedStep - 1e-9 && steps < kMaxFixedStepsPerFrame) {
            accumulator_ -= kFixedStep;
            ++steps;
        }
        if (accumulator_ >= kFixedStep) accumulator_ = 0;
        if (accumulator_ < 0) accumulator_ = 0;
        return steps;
    }
    void SetInFixedStep(bool in) { inFixedStep_ = in; }

    // The clock of the running engine, read by the Time facade. The engine makes its own clock current and
    // puts back the one before it when it goes, so the clocks need not know the engine.
    static TimeState& Current();
    static void MakeCurrent(TimeState* clock) { current_ = clock; }

  private:
    double time_ = 0;
    double realtime_ = 0;
    double accumulator_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    static inline TimeState* current_ = nullptr;
};

}  // namespace platform
