/*
 * Ties a drawable object to the RenderWorld: enabling adds the renderer to it, disabling takes it
 * out again.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/mesh_filter.h"
#include "platform/render/render_world.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace platform {

void MeshFilter::Describe(Fields& f) {
    Component::Describe(f);
    f("mesh", mesh);
}

void MeshRenderer::Describe(Fields& f) {
    Component::Describe(f);
    f("material", material);
    f("castShadows", castShadows);
}

// The filter is looked up before Add, so the renderer is never registered with a lookup still to
// do.
void MeshRenderer::OnEnable() {
    filter_ = gameObject().GetComponent<MeshFilter>();
    world_ = &engine().Service<RenderWorld>();
    world_->Add(this);
}

// world_ is null until the first enable.
void MeshRenderer::OnDisable() {
    if (world_) world_->Remove(this);
}

GRIDLOCK_REGISTER_COMPONENT(MeshFilter)
GRIDLOCK_REGISTER_COMPONENT(MeshRenderer)

}  // namespace platform
