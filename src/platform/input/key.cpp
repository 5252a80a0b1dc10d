/*
 * Converts between keys and their names through one table indexed by the enum value, with a few
 * short aliases accepted on input only.
 */
#include "platform/input/key.h"

#include <array>

namespace platform {
namespace {

// The order must match Key: entry 12, "Mouse0", is what Key::Mouse0 reads and writes.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Space",     "R",         "G",          "W",      "A",      "S",      "D",     "UpArrow",
    "DownArrow", "LeftArrow", "RightArrow", "Escape", "Mouse0", "Mouse1", "Mouse2"};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (kNames[i] == name) return static_cast<Key>(i);
    }
    // Short arrow names read naturally in scripts.
    if (name == "Up") return Key::UpArrow;
    if (name == "Down") return Key::DownArrow;
    if (name == "Left") return Key::LeftArrow;
    if (name == "Right") return Key::RightArrow;
    return std::nullopt;
}

// A value outside the table, Key::Count included, gives "?".
std::string_view KeyName(Key key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kNames[i] : std::string_view("?");
}

}  // namespace platform
