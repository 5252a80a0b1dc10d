#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <string>

namespace platform {
class Text;
}  // namespace platform

namespace game {

// Shows which mission the play scene will start with ("MISSION 3" for a saved "Level" of 2), read again
// every time its panel is shown, so the player knows where the story carries on.
class SavedLevelText : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> label;
    std::string prefix = "MISSION ";

    void Describe(platform::Fields& f) override;

  protected:
    void OnEnable() override;
};

}  // namespace game
