/*
 * Exposes a light's settings to Fields and keeps the light listed in the RenderWorld while it is
 * enabled; OnDisable removes it through the pointer that OnEnable stored.
 */
#include "platform/render/light.h"

#include "platform/render/render_world.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"

namespace platform {

void Light::Describe(Fields& f) {
    Component::Describe(f);
    f("lightType", type);  // "type" names the component in content
    f("color", color);
    f("intensity", intensity);
    f("range", range);
    f("shadows", shadows);
    f("ambient", ambient);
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
