/*
 * Splits address text into object, component and member parts, then finds the live object and
 * component they stand for. Parsing touches no engine state; ResolveObject expects the object part
 * with its leading '#', as Parse leaves it.
 */
#include "platform/sim/object_address.h"

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace platform {

bool ObjectAddress::Parse(const std::string& text, ObjectAddress& out, std::string& error) {
    if (text.size() < 2 || text[0] != '#') {
        error = "an address starts with '#': \"" + text + "\"";
        return false;
    }
    out = {};
    // The first ':' ends the object and the first '.' after it ends the component: "#A/B:T.x.y"
    // gives "#A/B", "T" and "x.y".
    const size_t colon = text.find(':');
    out.object = text.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string rest = text.substr(colon + 1);
        const size_t dot = rest.find('.');
        out.component = rest.substr(0, dot);
        if (dot != std::string::npos) out.member = rest.substr(dot + 1);
        if (out.component.empty()) {
            error = "no component type after ':' in \"" + text + "\"";
            return false;
        }
    }
    return true;
}

GameObject* ResolveObject(Engine& engine, const std::string& objectPart) {
    const std::string body = objectPart.substr(1);
    const size_t slash = body.find('/');
    const std::string head = body.substr(0, slash);
    auto lookInScene = [&](const Scene& scene) -> GameObject* {
        GameObject* byId = scene.FindById(head);
        if (!byId) return nullptr;
        // A miss below a matching id returns null, so the search moves on to the next scene.
        return slash == std::string::npos ? byId : byId->Find(body.substr(slash + 1));
    };
    for (const auto& scene : engine.scenes()) {
        if (GameObject* o = lookInScene(*scene)) return o;
    }
    if (GameObject* o = lookInScene(engine.persistentScene())) return o;
    // No id lookup succeeded; the whole body, slashes included, goes to the engine's own search.
    return engine.FindGameObject(body);
}

Component* FindComponentByTypeName(GameObject& object, const std::string& typeName) {
    for (const auto& c : object.components()) {
        if (c->TypeName() == typeName) return c.get();
    }
    return nullptr;
}

}  // namespace platform
