#pragma once

#include "platform/scene/field_type.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace platform {

class Component;

// Member-function pointers are stored by value in this many bytes (enough for every ABI we build on).
constexpr size_t kMaxMemberPointerSize = 16;

// The optional argument of a named operation (content bindings, clip events, scenario calls).
struct OpArgument {
    std::variant<std::monostate, int, float, bool, std::string> value;
};

// A named operation of a component, callable by name. Returns false when the argument does not fit.
using OpInvoker = bool (*)(Component& target, const void* member, const OpArgument& argument);

// The one description of a component's authored fields and named operations. Behaviours write
//     void Describe(Fields& f) override { Base::Describe(f); f("moveSpeed", moveSpeed); f.op("JumpForce",
//     &T::JumpForce); }
// and the same description loads content, dumps state for the scenario runner and binds operations by name.
class Fields {
  public:
    virtual ~Fields() = default;

    template <class T>
    void operator()(const char* name, T& value) {
        Field(name, &value, FieldTypeOf<T>());
    }

    template <class C, class... A>
    void op(const char* name, void (C::*member)(A...)) {
        static_assert(sizeof...(A) <= 1, "named operations take at most one argument");
        static_assert(sizeof(member) <= kMaxMemberPointerSize);
        Operation(name, &member, sizeof(member), &Invoke<C, A...>);
    }

  protected:
    virtual void Field(const char* name, void* value, const FieldType& type) = 0;
    // `member` points at a member-function pointer valid only during the call; keep a copy of `size` bytes.
    virtual void Operation(const char* name, const void* member, size_t size, OpInvoker invoker) = 0;

  private:
    template <class C>
    static bool Invoke(Component& target, const void* member, const OpArgument&) {
        auto* self = dynamic_cast<C*>(&target);
        if (!self) return false;
        auto fn = *static_cast<void (C::*const*)()>(member);
        (self->*fn)();
        return true;
    }
    template <class C, class A>
    static bool Invoke(Component& target, const void* member, const OpArgument& argument) {
        auto* self = dynamic_cast<C*>(&target);
        if (!self) return false;
        auto fn = *static_cast<void (C::*const*)(A)>(member);
        using Arg = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<Arg, bool>) {
            if (auto* b = std::get_if<bool>(&argument.value)) return (self->*fn)(*b), true;
            if (auto* i = std::get_if<int>(&argument.value)) return (self->*fn)(*i != 0), true;
            return false;
        } else if constexpr (std::is_integral_v<Arg> || std::is_enum_v<Arg>) {
            if (auto* i = std::get_if<int>(&argument.value)) return (self->*fn)(static_cast<Arg>(*i)), true;
            return false;
        } else if constexpr (std::is_floating_point_v<Arg>) {
            if (auto* f = std::get_if<float>(&argument.value)) return (self->*fn)(static_cast<Arg>(*f)), true;
            if (auto* i = std::get_if<int>(&argument.value)) return (self->*fn)(static_cast<Arg>(*i)), true;
            return false;
        } else {
            static_assert(std::is_constructible_v<Arg, std::string>, "unsupported operation argument");
            if (auto* s = std::get_if<std::string>(&argument.value)) return (self->*fn)(Arg(*s)), true;
            return false;
        }
    }
};

}  // namespace platform
