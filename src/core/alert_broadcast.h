#pragma once

#include "platform/math/types.h"
#include "platform/scene/layer_mask.h"

namespace game {

// Gunfire alarms the characters around it. The weapons raise the alarm here without knowing what a
// character is; the characters' folder installs the handler from a static initialiser when its library is
// linked in. With no handler (a build without characters) nobody hears it.
class AlertBroadcast {
  public:
    using Handler = void (*)(const platform::Vector3& centre, float radius, platform::LayerMask layers);

    static void Install(Handler handler) { handler_ = handler; }
    static void Raise(const platform::Vector3& centre, float radius, platform::LayerMask layers) {
        if (handler_) handler_(centre, radius, layers);
    }

  private:
    static inline Handler handler_ = nullptr;
};

}  // namespace game
