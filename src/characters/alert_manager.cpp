#include "characters/alert_manager.h"

#include "characters/alert_roster.h"
#include "core/alert_broadcast.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"

#include <algorithm>

namespace game {

namespace {
// The weapons raise alarms through the core without knowing this class.
[[maybe_unused]] const bool kAlertsInstalled = (AlertBroadcast::Install(&AlertManager::AlertAround), true);
}  // namespace

void AlertManager::Awake() {
    engine().Service<AlertRoster>().Join(*this);
    // Room for a character's bones now, while it is being made anyway, so that the first death near it
    // (which measures every neighbour) takes nothing from the heap.
    shapes_.reserve(kShapesReserved);
    below_.reserve(kShapesReserved);
}

void AlertManager::OnDestroy() {
    if (AlertRoster* roster = engine().FindService<AlertRoster>()) roster->Leave(*this);
}

void AlertManager::AlertNearbyNPCs() {
    AlertAround(transform().position(), kAlertRadius, NPCLayer);
}

void AlertManager::AlertAround(const platform::Vector3& center, float radius, platform::LayerMask layers) {
    if (!(radius > 0) || layers.value == 0) return;
    const uint64_t frame = platform::Time::frameCount(), step = platform::Physics::stepCount();
    for (AlertManager* m : platform::Engine::Current().Service<AlertRoster>().members()) {
        // Setting the flag twice changes nothing, so a raised flag needs no test.
        if (m->isAlert) continue;
        if (frame != m->measuredFrame_ || step != m->measuredStep_) {
            m->MeasureShapes();
            m->measuredFrame_ = frame;
            m->measuredStep_ = step;
        }
        if (m->ShapeTouches(center, radius, layers)) m->isAlert = true;
    }
}

bool AlertManager::ShapeTouches(const platform::Vector3& center, float radius,
                                platform::LayerMask layers) const {
    if ((shapeLayers_ & layers.value) == 0) return false;
    const float distance = glm::length(center - transform().position());
    if (distance > radius + reach_) return false;
    for (const auto& ref : shapes_) {
        const platform::Collider* shape = ref.get();
        if (shape && !shape->isTrigger() && layers.Contains(shape->layer()) &&
            shape->TouchesSphere(center, radius))
            return true;
    }
    return false;
}

// Whether a character nested below this one owns the object.
bool AlertManager::UnderAnotherManager(const platform::GameObject& object) const {
    for (const platform::GameObject* o = &object; o && o != &gameObject(); o = o->parent()) {
        if (o->GetComponent<AlertManager>()) return true;
    }
    return false;
}

// The solid shapes whose nearest alert manager is this one, and the radius around the root that holds them.
void AlertManager::MeasureShapes() {
    std::vector<platform::Collider*>& below = below_;
    below.clear();
    gameObject().GetComponentsInChildren(below, true);
    shapes_.clear();
    reach_ = 0;
    shapeLayers_ = 0;
    const platform::Vector3 root = transform().position();
    for (platform::Collider* shape : below) {
        if (UnderAnotherManager(shape->gameObject())) continue;
        shapes_.emplace_back(shape);
        if (!shape->registered() || shape->isTrigger()) continue;
        const platform::Bounds b = shape->bounds();
        const platform::Vector3 middle = (b.min + b.max) * 0.5f;
        reach_ = std::max(reach_, glm::length(middle - root) + glm::length(b.max - middle));
        shapeLayers_ |= 1u << shape->layer();
    }
}

void AlertManager::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("NPCLayer", NPCLayer);
    f("isAlert", isAlert);
    f.op("AlertNearbyNPCs", &AlertManager::AlertNearbyNPCs);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::AlertManager)
