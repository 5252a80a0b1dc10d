/*
 * Takes a component through waking, enabling and disabling, and finds and calls its named
 * operations. A change of the enabled flag ends in RefreshLifecycle, which compares the stored
 * flags with the object's activity and sends the hooks that are due through GameCallGuard.
 * Operations are looked up afresh each time by passing an OperationFinder to Describe.
 */
#include "platform/scene/component.h"

#include "platform/log/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_call_guard.h"
#include "platform/scene/game_object.h"
#include "platform/scene/operation_finder.h"

#include <typeinfo>

namespace platform {

Transform& Component::transform() const {
    return owner_->transform();
}

Engine& Component::engine() const {
    return owner_->engine();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLifecycle();
}

void Component::Describe(Fields&) {}

// typeid of the dereferenced object gives the most derived type, so a subclass is looked up under
// its own name.
std::string_view Component::TypeName() const {
    return ComponentRegistry::Get().NameOf(typeid(*this));
}

bool Component::HasOperation(std::string_view operation) {
    OperationFinder finder(operation);
    Describe(finder);
    return finder.found();
}

bool Component::CallOperation(std::string_view operation, const OpArgument& argument) {
    OperationFinder finder(operation);
    Describe(finder);
    if (!finder.found()) {
        Log::Error("{}: {} has no operation {}", owner_->Path(), TypeName(), operation);
        return false;
    }
    if (!finder.Invoke(*this, argument)) {
        Log::Error("{}: {}.{} does not take that argument", owner_->Path(), TypeName(), operation);
        return false;
    }
    return true;
}

void Component::RefreshLifecycle() {
    if (destroyed_ || !owner_->attached()) return;
    // A hook that throws switches this component off through the guard (which comes back here once).
    if (owner_->activeInHierarchy() && !awoken_) {
        // Set before the call, so a refresh triggered from inside Awake cannot run it a second
        // time. The enabled flag plays no part here: a disabled component on an active object
        // still wakes.
        awoken_ = true;
        GameCallGuard::Run(this, GameCall::Awake, [&] { Awake(); });
        if (destroyed_) return;
    }
    // Worked out after Awake, so a component that disables itself there gets no OnEnable.
    const bool shouldRun = enabled_ && owner_->activeInHierarchy() && awoken_;
    if (shouldRun && !running_) {
        running_ = true;
        OnStartedRunning();
        GameCallGuard::Run(this, GameCall::OnEnable, [&] { OnEnable(); });
    } else if (!shouldRun && running_) {
        // Cleared before the hook, so OnDisable already sees isActiveAndEnabled() as false.
        running_ = false;
        GameCallGuard::Run(this, GameCall::OnDisable, [&] { OnDisable(); });
    }
}

}  // namespace platform
