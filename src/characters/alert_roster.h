#pragma once

#include "platform/scene/engine_service.h"

#include <cstddef>
#include <vector>

namespace platform {
class Engine;
}

namespace game {

class AlertManager;

// Every alert manager of one engine, so that spreading an alert looks at each character once instead of at
// every bone shape in the sphere. Managers join when they wake and leave when destroyed.
class AlertRoster : public platform::EngineService {
  public:
    explicit AlertRoster(platform::Engine&) {}

    void Join(AlertManager& manager);
    void Leave(AlertManager& manager);
    const std::vector<AlertManager*>& members() const { return members_; }

  private:
    std::vector<AlertManager*> members_;
};

}  // namespace game
