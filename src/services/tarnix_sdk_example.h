#pragma once

#include "platform/scene/behaviour.h"

namespace game {

// How a game calls the services layer, as one reference sequence of calls. Nothing in the game calls it (the
// game never calls the services); a scene or a script may, by its named operation.
class TarnixSDKExample : public platform::Behaviour {
  public:
    void ExampleAPICalls();
    void RVResult(bool value);

    void Describe(platform::Fields& f) override;
};

}  // namespace game
