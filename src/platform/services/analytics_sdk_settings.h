#pragma once

#include "platform/scene/component.h"

#include <string>

namespace platform {

// The analytics SDK's configuration object, placed in the scene while analytics runs: the build its sessions
// are recorded under.
class AnalyticsSdkSettings : public Component {
  public:
    std::string build = "1.0";

    void Describe(Fields& f) override;
};

}  // namespace platform
