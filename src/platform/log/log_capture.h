#pragma once

#include "platform/log/log.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

struct LogLine {
    LogLevel level;
    std::string text;
};

// Keeps the most recent log lines in memory. Bounded so that a long run cannot grow it without limit.
class LogCapture {
  public:
    static LogCapture& Get();

    void Append(LogLevel level, std::string_view text);
    // Every kept line, oldest first.
    const std::vector<LogLine>& Lines() const { return lines_; }
    // Lines appended since the previous call of TakeNew.
    std::vector<LogLine> TakeNew();
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear();

    static constexpr size_t kMaxLines = 10000;

  private:
    std::vector<LogLine> lines_;
    size_t readUpTo_ = 0;
};

const char* LogLevelName(LogLevel level);

}  // namespace platform
