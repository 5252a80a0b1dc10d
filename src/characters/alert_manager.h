#pragma once

#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/layer_mask.h"
#include "platform/scene/ref.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace platform {
class Collider;
class GameObject;
}  // namespace platform

namespace game {

// A character's alert flag (civilians flee, police shoot while it is up) and the spreading of an alert to the
// characters around a dying one.
class AlertManager : public platform::Behaviour {
  public:
    static constexpr float kAlertRadius = 30;  // metres around a dying character

    platform::LayerMask NPCLayer;  // the layers searched for characters to alert
    bool isAlert = false;

    // Alerts every character with a shape within 30 m on NPCLayer, this one included.
    void AlertNearbyNPCs();
    // Raises the flag of every character that has a collision shape on `layers` touching the sphere: the
    // shape's nearest alert manager among its object and parents is the one alerted. Shared by the weapons.
    static void AlertAround(const platform::Vector3& center, float radius, platform::LayerMask layers);

    void Awake() override;
    void OnDestroy() override;
    void Describe(platform::Fields& f) override;

  private:
    friend class AlertRoster;
    static constexpr size_t kNotOnRoster = std::numeric_limits<size_t>::max();
    static constexpr size_t kShapesReserved = 16;  // a humanoid's shapes, with room to spare

    // Whether one of this character's shapes on `layers` touches the sphere (shapes measured this frame).
    bool ShapeTouches(const platform::Vector3& center, float radius, platform::LayerMask layers) const;
    void MeasureShapes();
    bool UnderAnotherManager(const platform::GameObject& object) const;

    // This character's shapes and how far they reach from its root, measured again each frame and physics
    // step: between those only the root moves (the bones ride along), so a root distance decides most
    // characters without looking at a single shape.
    std::vector<platform::Ref<platform::Collider>> shapes_;
    std::vector<platform::Collider*> below_;  // MeasureShapes' scratch: a death measures dozens of neighbours
    float reach_ = 0;
    uint32_t shapeLayers_ = 0;  // the layers of its solid shapes in the world
    uint64_t measuredFrame_ = std::numeric_limits<uint64_t>::max();
    uint64_t measuredStep_ = 0;
    size_t rosterIndex_ = kNotOnRoster;
};

}  // namespace game
