#pragma once

#include "platform/math/types.h"
#include "platform/render/image.h"
#include "platform/scene/engine_service.h"

#include <vector>

namespace platform {

// One screen-space quad drawn over the 3D view: pixels with the origin at the bottom-left, y up.
struct OverlayQuad {
    Vector2 min{0, 0};
    Vector2 max{0, 0};
    Vector2 uvMin{0, 0};
    Vector2 uvMax{1, 1};
    Color color;
    const Image* image = nullptr;  // nullptr: solid colour; must stay alive until the frame is drawn
};

class Engine;

// What the UI (and later the ad overlays) want drawn over the 3D view this frame, back to front. Filled
// during the AfterLateUpdate phase, drawn by the renderer in the Render phase, cleared at the end of every
// frame (also in headless runs, where nothing draws it). An engine service:
// engine.Service<OverlayDrawList>().
class OverlayDrawList : public EngineService {
  public:
    OverlayDrawList() = default;
    explicit OverlayDrawList(Engine&) {}
    void RunPhase(FramePhase phase, double) override {
        if (phase == FramePhase::EndOfFrame) Clear();
    }
    void Clear() { quads_.clear(); }
    void Add(const OverlayQuad& quad) { quads_.push_back(quad); }
    const std::vector<OverlayQuad>& quads() const { return quads_; }

  private:
    std::vector<OverlayQuad> quads_;
};

}  // namespace platform
