/*
 * Keeps two hash maps that Register fills together: content name to type and factory, and C++ type
 * back to name.
 */
#include "platform/scene/component_registry.h"

#include "platform/scene/component.h"

#include <algorithm>
#include <cassert>

namespace platform {

ComponentRegistry& ComponentRegistry::Get() {
    // Built on the first call, so registrations made by static objects in other source files find
    // it ready whatever order they are initialised in.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Register(std::string name, std::type_index type, Factory factory) {
    assert(!byName_.count(name) && "two components registered under one name");
    // Copies the name, because the next line moves it away.
    byType_.emplace(type, name);
    byName_.emplace(std::move(name), Entry{type, factory});
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.factory();
}

bool ComponentRegistry::Has(std::string_view name) const {
    return byName_.count(std::string(name)) > 0;
}

std::string_view ComponentRegistry::NameOf(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? std::string_view(type.name()) : std::string_view(it->second);
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : byName_) names.push_back(name);
    // Hash map order is unspecified; sorting gives callers a repeatable list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
