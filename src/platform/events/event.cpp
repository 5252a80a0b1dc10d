#include "platform/events/event.h"

#include "platform/scene/game_object.h"

#include <nlohmann/json.hpp>

namespace platform::detail {

std::string TracePayload() {
    return {};
}
std::string TracePayload(int v) {
    return std::to_string(v);
}
std::string TracePayload(float v) {
    return nlohmann::json(v).dump();
}
std::string TracePayload(bool v) {
    return v ? "true" : "false";
}
std::string TracePayload(const std::string& v) {
    return nlohmann::json(v).dump();
}
std::string TracePayload(GameObject* v) {
    return v ? nlohmann::json(v->Path()).dump() : "null";
}
std::string TracePayload(const Vector3& v) {
    return nlohmann::json::array({v.x, v.y, v.z}).dump();
}

}  // namespace platform::detail
