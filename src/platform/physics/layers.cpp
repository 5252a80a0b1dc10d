/*
 * Gives static access to the layer table by forwarding each call to the current engine's
 * LayerTable service, looked up anew every time, so an engine must be current before any of these
 * are used.
 */
#include "platform/physics/layers.h"

#include "platform/log/log.h"
#include "platform/physics/layer_table.h"
#include "platform/scene/engine.h"

namespace platform {
namespace {

LayerTable& Table() {
    return Engine::Current().Service<LayerTable>();
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    return Table().NameToLayer(name);
}

std::string Layers::LayerToName(int layer) {
    return Table().LayerToName(layer);
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names) {
        const int layer = Table().NameToLayer(name);
        // An unknown name is logged and left out, since shifting by -1 is undefined.
        if (layer < 0) {
            Log::Error("layer mask: unknown layer \"{}\"", name);
            continue;
        }
        mask.value |= 1u << layer;
    }
    return mask;
}

bool Layers::Collide(int a, int b) {
    return Table().Collide(a, b);
}

}  // namespace platform
