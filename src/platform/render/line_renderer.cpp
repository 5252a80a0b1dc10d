/*
 * Stores the points of a line, bounds how many there are, and gives them out in world space. The
 * component is listed in the RenderWorld between OnEnable and OnDisable.
 */
#include "platform/render/line_renderer.h"

#include "platform/log/log.h"
#include "platform/render/render_world.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/count_limit.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <algorithm>

namespace platform {

void LineRenderer::Describe(Fields& f) {
    Component::Describe(f);
    f("positions", positions);
    f("useWorldSpace", useWorldSpace);
    f("startWidth", startWidth);
    f("endWidth", endWidth);
    f("colorGradient", colorGradient);
}

void LineRenderer::OnEnable() {
    world_ = &engine().Service<RenderWorld>();
    world_->Add(this);
}

void LineRenderer::OnDisable() {
    if (world_) world_->Remove(this);
}

void LineRenderer::SetPositionCount(int count) {
    // The flag is never reset, so after one message this component shortens further oversized
    // counts silently.
    if (count > kMaxPositions && !countLogged_) {
        countLogged_ = true;
        Log::Error("LineRenderer on {}: {} points asked for; a line holds at most {}", gameObject().Path(),
                   count, kMaxPositions);
    }
    // The clamp comes before the cast because a negative int would turn into a huge size_t. A
    // count of -5 empties the line and 150000 gives 100000 points.
    positions.resize(static_cast<size_t>(std::clamp(count, 0, kMaxPositions)), Vector3(0, 0, 0));
}

bool LineRenderer::Validate(std::vector<std::string>& errors) const {
    return CheckCountLimit(errors, "positions (count)", static_cast<long long>(positions.size()),
                           kMaxPositions);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer on {}: point {} is outside 0..{}", gameObject().Path(), index,
                   positionCount() - 1);
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, a bad index is not logged here; the caller just gets the zero vector.
    if (index < 0 || index >= positionCount()) return Vector3(0, 0, 0);
    return positions[static_cast<size_t>(index)];
}

Vector3 LineRenderer::WorldPoint(int index) const {
    const Vector3 p = GetPosition(index);
    // For a local-space line the zero vector of a bad index is transformed too, so it lands on the
    // object's position.
    return useWorldSpace ? p : transform().TransformPoint(p);
}

GRIDLOCK_REGISTER_COMPONENT(LineRenderer)

}  // namespace platform
