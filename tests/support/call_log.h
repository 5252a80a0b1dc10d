#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Participants append what happened to them; tests compare the whole order at once.
struct CallLog {
    std::vector<std::string> entries;
    void Add(std::string s) { entries.push_back(std::move(s)); }
    void Clear() { entries.clear(); }
};

}  // namespace testing_support
