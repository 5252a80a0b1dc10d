#pragma once

#include "platform/scene/field_type.h"

#include <cstdint>
#include <string_view>

namespace game {

// What kind of weapon a loadout entry is; the values are fixed because saved missions name weapons by them.
enum class WeaponType : int32_t { Melee = 0, Gun = 1, Grenade = 2 };

}  // namespace game

template <>
struct platform::EnumNames<game::WeaponType> {
    static constexpr std::string_view names[] = {"Melee", "Gun", "Grenade"};
};
