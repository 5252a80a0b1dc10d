#pragma once

#include "platform/scene/field_type.h"
#include "platform/scene/fields.h"
#include "platform/scene/ref.h"

#include <string>
#include <string_view>

namespace platform {

class Component;
class GameObject;

enum class BindingArgument { None, Int, Float, String, Bool, Value };

template <>
struct EnumNames<BindingArgument> {
    static constexpr std::string_view names[] = {"none", "int", "float", "string", "bool", "value"};
};

// A named operation a widget calls (a button's click, a slider's change), authored in content:
//   {"target": "#Canvas/Menu:SettingsController", "operation": "SetMusicVolume"}
//   {"object": "#HUD", "component": "UIManager", "operation": "SelectWeapon", "argument": "int",
//    "intArgument": 2}
// `target` names the component directly; otherwise `object` plus the component's type name (empty: the first
// component of the object that has the operation). `argument` "value" passes the widget's own value (a
// slider's value as a float); the others pass the matching fixed argument.
struct UiBinding {
    Ref<Component> target;
    Ref<GameObject> object;
    std::string component;
    std::string operation;
    BindingArgument argument = BindingArgument::None;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;
    bool boolArgument = false;

    void Describe(Fields& f);

    static UiBinding To(Component& target, std::string operation);
    template <class A>
    static UiBinding To(Component& target, std::string operation, A fixedArgument);

    // The component that will be called, or nullptr (empty target, no such component or operation).
    Component* Resolve() const;
    // Calls the operation now. `value` is passed for BindingArgument::Value. False (and a log line naming
    // the binding) when there is nothing to call or the argument does not fit.
    bool Invoke(float value = 0) const;
};

template <class A>
UiBinding UiBinding::To(Component& target, std::string operation, A fixedArgument) {
    UiBinding b = To(target, std::move(operation));
    if constexpr (std::is_same_v<A, bool>) {
        b.argument = BindingArgument::Bool;
        b.boolArgument = fixedArgument;
    } else if constexpr (std::is_integral_v<A>) {
        b.argument = BindingArgument::Int;
        b.intArgument = static_cast<int>(fixedArgument);
    } else if constexpr (std::is_floating_point_v<A>) {
        b.argument = BindingArgument::Float;
        b.floatArgument = static_cast<float>(fixedArgument);
    } else {
        b.argument = BindingArgument::String;
        b.stringArgument = std::string(fixedArgument);
    }
    return b;
}

}  // namespace platform
