/*
 * Finds the component a binding names and calls one operation on it. Each Invoke resolves afresh
 * and keeps nothing between calls, so it follows whatever the references and the object's
 * component list hold at that moment. It then packs the one argument the binding selects and makes
 * the call under GameCallGuard.
 */
#include "platform/ui/ui_binding.h"

#include "platform/log/log.h"
#include "platform/scene/component.h"
#include "platform/scene/game_call_guard.h"
#include "platform/scene/game_object.h"

namespace platform {

void UiBinding::Describe(Fields& f) {
    f("target", target);
    f("object", object);
    f("component", component);
    f("operation", operation);
    f("argument", argument);
    f("intArgument", intArgument);
    f("floatArgument", floatArgument);
    f("stringArgument", stringArgument);
    f("boolArgument", boolArgument);
}

UiBinding UiBinding::To(Component& target, std::string operation) {
    UiBinding b;
    b.target = Ref<Component>(&target);
    b.operation = std::move(operation);
    return b;
}

Component* UiBinding::Resolve() const {
    // A direct target wins outright: object and component are not looked at, and the operation's
    // name is not checked.
    if (Component* c = target.get()) return c;
    GameObject* o = object.get();
    if (!o) return nullptr;
    for (const auto& c : o->components()) {
        // A given type name is matched alone, so a component found this way may still lack the
        // operation; CallOperation's result then decides what Invoke returns.
        if (component.empty() ? c->HasOperation(operation) : c->TypeName() == component) return c.get();
    }
    return nullptr;
}

bool UiBinding::Invoke(float value) const {
    Component* c = Resolve();
    if (!c) {
        const GameObject* o = object.get();
        Log::Error("UI binding {}: no target for {}{}{}", operation, o ? o->Path() : std::string("(none)"),
                   component.empty() ? "" : ":", component);
        return false;
    }
    OpArgument a;
    switch (argument) {
        case BindingArgument::None:
            break;
        case BindingArgument::Int:
            a.value = intArgument;
            break;
        case BindingArgument::Float:
            a.value = floatArgument;
            break;
        case BindingArgument::String:
            a.value = stringArgument;
            break;
        case BindingArgument::Bool:
            a.value = boolArgument;
            break;
        case BindingArgument::Value:
            a.value = value;
            break;
    }
    // Stays false if the guarded call ends before the assignment.
    bool called = false;
    GameCallGuard::Run(
        c, GameCall::UiBinding, [&] { called = c->CallOperation(operation, a); }, operation);
    return called;
}

}  // namespace platform
