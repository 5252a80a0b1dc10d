#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class Component;

// Content type names of every component, and how to make one. Each component's .cpp registers itself with
// GRIDLOCK_REGISTER_COMPONENT(Type) (the libraries are linked whole so the registrations are kept).
class ComponentRegistry {
  public:
    using Factory = std::unique_ptr<Component> (*)();

    static ComponentRegistry& Get();

    void Register(std::string name, std::type_index type, Factory factory);
    std::unique_ptr<Component> Create(std::string_view name) const;
    bool Has(std::string_view name) const;
    // The registered name, or the mangled type name for unregistered types.
    std::string_view NameOf(std::type_index type) const;
    std::vector<std::string> Names() const;

  private:
    struct Entry {
        std::type_index type;
        Factory factory;
    };
    std::unordered_map<std::string, Entry> byName_;
    std::unordered_map<std::type_index, std::string> byType_;
};

namespace detail {
template <class T>
struct ComponentRegistration {
    // Content names carry no namespace: "game::EventManager" registers as "EventManager".
    explicit ComponentRegistration(std::string_view name) {
        if (const size_t colons = name.rfind("::"); colons != std::string_view::npos)
            name = name.substr(colons + 2);
        ComponentRegistry::Get().Register(std::string(name), typeid(T), []() -> std::unique_ptr<Component> {
            return std::make_unique<T>();
        });
    }
};
}  // namespace detail

}  // namespace platform

#define GRIDLOCK_REGISTRATION_CONCAT2(a, b) a##b
#define GRIDLOCK_REGISTRATION_CONCAT(a, b) GRIDLOCK_REGISTRATION_CONCAT2(a, b)
#define GRIDLOCK_REGISTER_COMPONENT_NAMED(Type, Name)                                   \
    namespace {                                                                         \
    const ::platform::detail::ComponentRegistration<Type> GRIDLOCK_REGISTRATION_CONCAT( \
        gridlockComponentRegistration, __COUNTER__){Name};                              \
    }
#define GRIDLOCK_REGISTER_COMPONENT(Type) GRIDLOCK_REGISTER_COMPONENT_NAMED(Type, #Type)
