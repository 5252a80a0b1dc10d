#include "platform/render/light.h"

#include "platform/render/render_world.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"

#include <algorithm>

namespace platform {

void Light::Describe(Fields& f) {
    Component::Describe(f);
    // "type" in a component's JSON is the component's own type name, so the kind of light is "lightType".
    f("lightType", type);
    f("color", color);
    f("intensity", intensity);
    f("range", range);
    f("shadows", shadows);
    f("ambient", ambient);
    f.op("SetIntensity", &Light::SetIntensity);
}

void Light::SetIntensity(float value) {
    intensity = std::max(0.0f, value);
}

void Light::OnEnable() {
    world_ = &engine().Service<RenderWorld>();
    world_->Add(this);
}

void Light::OnDisable() {
    if (world_) world_->Remove(this);
}

GRIDLOCK_REGISTER_COMPONENT(Light)

}  // namespace platform
