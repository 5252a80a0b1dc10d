#pragma once

#include <string>

namespace platform {

class Component;
class Engine;
class GameObject;

// An address of the scenario runner: "#id" or "#Root/Child" names an object, ":Type" a component on it (or
// "Transform" / "GameObject"), ".field" a described field or operation.
struct ObjectAddress {
    std::string object;     // "#id" or "#Root/Child"
    std::string component;  // empty, "Transform", "GameObject" or a registered type name
    std::string member;     // empty or a field / operation name (may contain dots for nested records)

    // False with `error` set when the text is not an address.
    static bool Parse(const std::string& text, ObjectAddress& out, std::string& error);
};

// The object an address names in the loaded scenes: scene ids first, then a path from a root object.
GameObject* ResolveObject(Engine& engine, const std::string& objectPart);
// The first component of the registered type name on the object.
Component* FindComponentByTypeName(GameObject& object, const std::string& typeName);

}  // namespace platform
