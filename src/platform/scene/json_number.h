#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace platform {

// Numbers read from content and scripts. nlohmann's get<int>() and get<float>() convert without looking:
// 1e20 into an int, 1e300 into a float or 2^64-1 into an int64 are undefined or wrap. These say no instead.

// A whole number within [min, max]: a JSON integer, or a float with no fractional part ("id": 2.0).
inline std::optional<int64_t> JsonWholeNumber(const nlohmann::json& v, int64_t min, int64_t max) {
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        const auto i = static_cast<int64_t>(u);
        return i >= min && i <= max ? std::optional<int64_t>(i) : std::nullopt;
    }
    if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        return i >= min && i <= max ? std::optional<int64_t>(i) : std::nullopt;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Within +-9e18 the cast to int64 below is defined; the range check then uses exact integers.
        if (!(d >= -9e18 && d <= 9e18) || std::trunc(d) != d) return std::nullopt;
        const auto i = static_cast<int64_t>(d);
        return i >= min && i <= max ? std::optional<int64_t>(i) : std::nullopt;
    }
    return std::nullopt;
}

// A JSON number that a float can hold (JSON itself has no infinity).
inline std::optional<float> JsonFloat(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

}  // namespace platform
