#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The keys and mouse buttons the game reads. Mouse buttons are keys too, so "held" and "pressed this frame"
// work the same way for both (Mouse0 left, Mouse1 right, Mouse2 middle).
enum class Key {
    Space,
    R,
    G,
    W,
    A,
    S,
    D,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Escape,
    Mouse0,
    Mouse1,
    Mouse2,
    Count
};

constexpr int kKeyCount = static_cast<int>(Key::Count);

// Names as scripts and content write them: "Space", "R", "UpArrow" (also "Up"), "Mouse2"...
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

}  // namespace platform
