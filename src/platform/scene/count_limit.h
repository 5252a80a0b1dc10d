#pragma once

#include <string>
#include <vector>

namespace platform {

// For a component's Validate: a count, size or capacity from content must lie in 0..max, so a typo cannot
// ask for billions of objects or bytes. Adds "field N is outside 0..max" and returns false otherwise.
inline bool CheckCountLimit(std::vector<std::string>& errors, const std::string& field, long long value,
                            long long max) {
    if (value >= 0 && value <= max) return true;
    errors.push_back(field + " " + std::to_string(value) + " is outside 0.." + std::to_string(max));
    return false;
}

}  // namespace platform
