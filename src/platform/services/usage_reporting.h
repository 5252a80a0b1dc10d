#pragma once

#include "platform/scene/engine_service.h"

namespace platform {

class Engine;

// The engine's own usage reporting (its analytics of sessions, performance and devices), as switches the
// game turns on or off. Nothing is sent anywhere here; the switches are what the consent code decides, and
// every change is logged so a run shows what was reported. engine.Service<UsageReporting>().
class UsageReporting : public EngineService {
  public:
    struct Switches {
        bool initializeOnStartup = true;
        bool enabled = true;
        bool performanceReporting = true;
        bool limitUserTracking = false;
        bool deviceStatistics = true;
        bool operator==(const Switches&) const = default;
    };

    explicit UsageReporting(Engine&) {}

    const Switches& switches() const { return switches_; }
    void Apply(const Switches& switches);
    // Every switch on (consent) or every one off with user tracking limited (no consent).
    static Switches AllOn();
    static Switches AllOff();

  private:
    Switches switches_;
};

}  // namespace platform
