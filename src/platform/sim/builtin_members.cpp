/*
 * Reads and writes a fixed set of Transform and GameObject properties by name, with JSON as the
 * exchange format. The component name "Transform" selects the transform; any other name falls
 * through to the object itself, so callers must sort out real components first. Vectors travel as
 * three-element arrays, converted by the two local helpers. The setter accepts fewer names than
 * the getter, and both report failure through the return value and the error text.
 */
#include "platform/sim/builtin_members.h"

#include "platform/scene/game_object.h"
#include "platform/scene/json_document.h"
#include "platform/scene/json_number.h"

namespace platform {
namespace {

nlohmann::json ToJson(const Vector3& v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

// Checks all three elements before the assignment, so v keeps its old value when one does not fit.
// The dereferences in the assignment rely on that loop, because JsonFloat gives an empty result
// for a rejected element.
bool FromJson(const nlohmann::json& j, Vector3& v) {
    if (!j.is_array() || j.size() != 3) return false;
    for (const auto& e : j) {
        if (!JsonFloat(e)) return false;
    }
    v = {*JsonFloat(j[0]), *JsonFloat(j[1]), *JsonFloat(j[2])};
    return true;
}

}  // namespace

bool GetBuiltinMember(GameObject& o, const std::string& component, const std::string& member,
                      nlohmann::json& value, std::string& error) {
    if (component == "Transform") {
        const Transform& t = o.transform();
        if (member == "position")
            value = ToJson(t.position());
        else if (member == "localPosition")
            value = ToJson(t.localPosition());
        else if (member == "eulerAngles")
            value = ToJson(t.eulerAngles());
        else if (member == "localEulerAngles")
            value = ToJson(t.localEulerAngles());
        else if (member == "localScale")
            value = ToJson(t.localScale());
        else if (member == "forward")
            value = ToJson(t.forward());
        else {
            error = "Transform has no member \"" + member + "\"";
            return false;
        }
        return true;
    }
    if (member == "activeSelf")
        value = o.activeSelf();
    else if (member == "activeInHierarchy")
        value = o.activeInHierarchy();
    else if (member == "tag")
        value = o.tag();
    else if (member == "layer")
        value = o.layer();
    else if (member == "name")
        value = o.name();
    else if (member == "childCount")
        value = o.children().size();
    else {
        error = "GameObject has no member \"" + member + "\"";
        return false;
    }
    return true;
}

bool SetBuiltinMember(GameObject& o, const std::string& component, const std::string& member,
                      const nlohmann::json& value, std::string& error) {
    if (component == "Transform") {
        Vector3 v;
        // The value is converted before the member name is looked at, so an unknown member with a
        // malformed value reports the expected shape, not the name.
        if (!FromJson(value, v)) {
            error = "expected [x, y, z]";
            return false;
        }
        Transform& t = o.transform();
        if (member == "position")
            t.SetPosition(v);
        else if (member == "localPosition")
            t.SetLocalPosition(v);
        else if (member == "eulerAngles")
            t.SetEulerAngles(v);
        else if (member == "localEulerAngles")
            t.SetLocalEulerAngles(v);
        else if (member == "localScale")
            t.SetLocalScale(v);
        else {
            error = "Transform member \"" + member + "\" cannot be set";
            return false;
        }
        return true;
    }
    // The type check is part of each condition, so a known member with the wrong type ends in the
    // same error as an unknown one. For layer, 31 passes, while 32 or 3.0 is refused.
    if (member == "activeSelf" && value.is_boolean())
        o.SetActive(value.get<bool>());
    else if (member == "tag" && value.is_string())
        o.SetTag(value.get<std::string>());
    else if (member == "name" && value.is_string())
        o.SetName(value.get<std::string>());
    else if (member == "layer" && value.is_number_integer() && JsonWholeNumber(value, 0, 31))
        o.SetLayer(static_cast<int>(*JsonWholeNumber(value, 0, 31)));
    else {
        error = "GameObject member \"" + member + "\" cannot be set to " + DumpJson(value);
        return false;
    }
    return true;
}

}  // namespace platform
