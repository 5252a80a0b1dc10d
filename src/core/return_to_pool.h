#pragma once

#include "platform/scene/behaviour.h"

#include <string>

namespace game {

// On pooled effect templates: hands its object back to its pool whenever the object is deactivated (the
// effect deactivates itself when it has played).
class ReturnToPool : public platform::Behaviour {
  public:
    std::string poolName;

    void Describe(platform::Fields& f) override;

  protected:
    void OnDisable() override;
};

}  // namespace game
