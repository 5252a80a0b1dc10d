#include "platform/scene/json_document.h"

namespace platform {
namespace {

// Thrown from the parser's callback to stop at the first value that nests too deep, so a hostile document
// is not read to its end first.
struct TooDeep {};

}  // namespace

bool ParseJson(std::string_view text, int maxDepth, nlohmann::json& out, std::string& error) {
    const nlohmann::json::parser_callback_t limitDepth =
        [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
            if ((event == nlohmann::json::parse_event_t::object_start ||
                 event == nlohmann::json::parse_event_t::array_start) &&
                depth >= maxDepth)
                throw TooDeep{};
            return true;
        };
    try {
        out = nlohmann::json::parse(text.begin(), text.end(), limitDepth);
        return true;
    } catch (const TooDeep&) {
        error = "values nest deeper than " + std::to_string(maxDepth) + " levels";
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    out = nullptr;
    return false;
}

std::string DumpJson(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string CutUtf8(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t end = maxBytes;
    // Back off continuation bytes (10xxxxxx) so the cut falls before a character's first byte.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace platform
