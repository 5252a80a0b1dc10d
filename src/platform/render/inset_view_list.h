#pragma once

#include "platform/math/types.h"
#include "platform/scene/engine_service.h"

#include <vector>

namespace platform {

class Engine;

// A second look at the world drawn into a rectangle of the screen: a mini-map from above, a rear mirror.
struct InsetView {
    Vector2 min{0, 0};  // pixels on the screen, origin at the bottom-left (as overlay quads)
    Vector2 max{0, 0};
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};  // the view looks along its +Z; pitch 90 degrees looks straight down
    bool orthographic = true;
    float orthographicHalfHeight = 40;  // metres seen above and below the centre (orthographic)
    float fieldOfView = 60;             // vertical, degrees (perspective)
    float nearClip = 0.3f;              // metres
    float farClip = 300;                // metres; also how far objects are drawn
    Color background{0.1f, 0.12f, 0.15f, 1};
    bool drawLines = true;  // line renderers (routes, aim arcs) show in the inset too
};

// The inset views wanted this frame, drawn after the 3D view and before the overlay (so a widget's frame and
// markers go on top). Filled by behaviours in Update or LateUpdate, cleared at the end of every frame, also
// in headless runs where nothing draws them. Each inset costs a cheap pass: per-vertex lighting, no shadows
// and no particles. An engine service: engine.Service<InsetViewList>().
class InsetViewList : public EngineService {
  public:
    explicit InsetViewList(Engine&) {}
    void RunPhase(FramePhase phase, double) override {
        if (phase == FramePhase::EndOfFrame) views_.clear();
    }
    void Add(const InsetView& view) { views_.push_back(view); }
    const std::vector<InsetView>& views() const { return views_; }

  private:
    std::vector<InsetView> views_;
};

}  // namespace platform
