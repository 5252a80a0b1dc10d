#pragma once

#include <cstdint>
#include <limits>

namespace game {

// Cash is a 32-bit balance. Sums that would wrap around stop at the nearest limit instead, so a rich player
// never turns poor (and a debt never turns into a fortune) from one more pickup.
inline int32_t AddCashSaturating(int32_t balance, int64_t change) {
    const int64_t sum = static_cast<int64_t>(balance) + change;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

}  // namespace game
