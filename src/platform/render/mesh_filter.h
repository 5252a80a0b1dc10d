#pragma once

#include "platform/render/primitive_type.h"
#include "platform/scene/component.h"

namespace platform {

// Which mesh an object's MeshRenderer draws.
class MeshFilter : public Component {
  public:
    PrimitiveType mesh = PrimitiveType::Box;
    void Describe(Fields& f) override;
};

}  // namespace platform
