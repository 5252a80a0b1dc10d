#pragma once

#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {

class MeshFilter;
class RenderWorld;

// Draws the mesh of the MeshFilter on the same object (a box when there is none) with a material.
class MeshRenderer : public Component {
  public:
    Material material;
    bool castShadows = true;

    void Describe(Fields& f) override;
    // The filter on the same object, looked up once when enabled.
    const MeshFilter* filter() const { return filter_.get(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    RenderWorld* world_ = nullptr;
    Ref<MeshFilter> filter_;
};

}  // namespace platform
