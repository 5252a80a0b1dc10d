#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform {

// How deep a content document (scene, template, controller, settings record) may nest its JSON values. Far
// more than any real file needs; it keeps every recursive walk over a document (the object builder, copies,
// the writer) well inside the stack.
constexpr int kMaxContentJsonDepth = 256;
// The same for one line of a scenario script.
constexpr int kMaxScriptJsonDepth = 128;

// Parses `text` as one JSON document. Every problem the parser can raise (bad syntax, text that is not UTF-8,
// a number too large for any type such as 1e400) and nesting deeper than `maxDepth` comes back as false with
// `error` saying what and where; nothing throws.
bool ParseJson(std::string_view text, int maxDepth, nlohmann::json& out, std::string& error);

// `value` as one line of text for an answer or a log. Bytes that are not UTF-8 (a file name, a cut line)
// become U+FFFD instead of an exception.
std::string DumpJson(const nlohmann::json& value);

// `text` cut to at most `maxBytes` without splitting a UTF-8 character.
std::string CutUtf8(const std::string& text, size_t maxBytes);

}  // namespace platform
