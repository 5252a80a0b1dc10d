#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Records raises of named events on a channel ("bus" for the game's board) while tracing is on. The scenario
// runner reads it; nothing is recorded (and nothing allocated) while it is off.
class EventTrace {
  public:
    struct Entry {
        std::string channel;
        std::string event;
        std::string payload;  // JSON text of the payload; empty for none
    };

    static EventTrace& Get();

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    void Record(std::string_view channel, std::string_view event, std::string payload);
    // Entries of `channel` since the previous call for it.
    std::vector<Entry> Take(std::string_view channel);
    void Clear() { entries_.clear(); }

  private:
    bool enabled_ = false;
    std::vector<Entry> entries_;
};

}  // namespace platform
