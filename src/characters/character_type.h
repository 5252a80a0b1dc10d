#pragma once

#include "platform/scene/field_type.h"

#include <cstdint>
#include <string_view>

namespace game {

// What a spawner creates. The values are fixed: content names them and the traffic side reads them.
enum class CharacterType : int32_t { Civilian = 0, Cop = 1 };

}  // namespace game

template <>
struct platform::EnumNames<game::CharacterType> {
    static constexpr std::string_view names[] = {"Civilian", "Cop"};
};
