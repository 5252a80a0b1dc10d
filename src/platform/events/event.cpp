#include "platform/events/event.h"

#include "platform/scene/game_object.h"
#include "platform/scene/json_document.h"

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
// Strings and names may hold any bytes; the trace must still be JSON.
std::string TracePayload(const std::string& v) {
    return DumpJson(v);
}
std::string TracePayload(GameObject* v) {
    return v ? DumpJson(v->Path()) : "null";
}
std::string TracePayload(const Vector3& v) {
    return nlohmann::json::array({v.x, v.y, v.z}).dump();
}

}  // namespace platform::detail
