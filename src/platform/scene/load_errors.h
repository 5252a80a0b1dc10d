#pragma once

#include <string>
#include <vector>

namespace platform {

// Problems found while loading content, each naming the file, the JSON path and what was expected.
class LoadErrors {
  public:
    void Add(const std::string& file, const std::string& jsonPath, const std::string& what) {
        messages_.push_back(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + what);
    }
    void AddRaw(std::string message) { messages_.push_back(std::move(message)); }
    bool empty() const { return messages_.empty(); }
    size_t size() const { return messages_.size(); }
    const std::vector<std::string>& messages() const { return messages_; }
    // Sends every message to the engine log as an error.
    void Report() const;

  private:
    std::vector<std::string> messages_;
};

}  // namespace platform
