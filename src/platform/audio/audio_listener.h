#pragma once

#include "platform/scene/component.h"

namespace platform {

// Where sounds are heard from (usually on the main camera). Sources with a spatial blend fade with their
// distance to it; without a listener every source is heard at full volume.
class AudioListener : public Component {
  public:
    void Describe(Fields& f) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
