/*
 * Connects a behaviour to the engine's sequences, scheduled calls and behaviour list. The sequence
 * and scheduling methods check that the object is attached before they reach for the engine;
 * outside the scene, stopping and cancelling do nothing and the queries return false. Detaching
 * ends whatever the behaviour still had running or scheduled.
 */
#include "platform/scene/behaviour.h"

#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/operation_finder.h"

namespace platform {

Behaviour::~Behaviour() = default;

void Behaviour::OnAttached() {
    engine().OnBehaviourAttached(*this);
}

void Behaviour::OnDetached() {
    Engine& e = engine();
    // Sequences and calls are both registered with a reference to this behaviour, so they must not
    // outlive its attachment.
    e.sequences().StopAllOf(*this);
    e.calls().CancelAllOf(*this);
    e.behaviours().Remove(*this);
}

SequenceHandle Behaviour::StartSequence(Sequence sequence) {
    if (!gameObject().attached()) {
        Log::Error("{}: a sequence cannot start on an object outside the scene", gameObject().Path());
        return {};
    }
    return engine().sequences().Start(*this, std::move(sequence));
}

void Behaviour::StopSequence(SequenceHandle handle) {
    if (gameObject().attached()) engine().sequences().Stop(handle);
}

void Behaviour::StopAllSequences() {
    if (gameObject().attached()) engine().sequences().StopAllOf(*this);
}

bool Behaviour::IsSequenceRunning(SequenceHandle handle) const {
    return gameObject().attached() && engine().sequences().IsRunning(handle);
}

void Behaviour::Schedule(std::string_view operation, double delay) {
    if (!gameObject().attached()) return;
    // The name is checked now, so an unknown operation is logged by the call that asked for it and
    // nothing is queued.
    if (!HasOperation(operation)) {
        Log::Error("{}: {} has no operation {} to schedule", gameObject().Path(), TypeName(), operation);
        return;
    }
    engine().calls().Schedule(*this, operation, delay);
}

void Behaviour::CancelScheduled(std::string_view operation) {
    if (gameObject().attached()) engine().calls().Cancel(*this, operation);
}

bool Behaviour::IsScheduled(std::string_view operation) const {
    return gameObject().attached() && engine().calls().IsScheduled(*this, operation);
}

void Behaviour::OnStartedRunning() {
    engine().OnBehaviourEnabled(*this);
}

}  // namespace platform
