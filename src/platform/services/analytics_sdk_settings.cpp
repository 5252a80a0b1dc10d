/*
 * Describes the settings component's one field, under the key "build", and registers the
 * component.
 */
#include "platform/services/analytics_sdk_settings.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"

namespace platform {

void AnalyticsSdkSettings::Describe(Fields& f) {
    f("build", build);
}

}  // namespace platform

GRIDLOCK_REGISTER_COMPONENT(platform::AnalyticsSdkSettings)
