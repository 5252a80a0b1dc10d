/*
 * Stores log lines in one vector in the order they came, with readUpTo_ marking how many of them
 * TakeNew has already returned. Trimming moves that mark along with the lines; searching does not
 * touch it.
 */
#include "platform/log/log_capture.h"

#include <algorithm>

namespace platform {

LogCapture& LogCapture::Get() {
    static LogCapture capture;
    return capture;
}

void LogCapture::Append(LogLevel level, std::string_view text) {
    if (lines_.size() >= kMaxLines) {
        // Drop the oldest half at once so trimming stays cheap.
        const size_t drop = kMaxLines / 2;
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
        // With 10000 lines kept, 5000 go: a mark at 7000 moves to 2000, while one at 3000 becomes
        // 0 and 2000 unread lines are lost.
        readUpTo_ = readUpTo_ > drop ? readUpTo_ - drop : 0;
    }
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::TakeNew() {
    std::vector<LogLine> fresh(lines_.begin() + static_cast<std::ptrdiff_t>(readUpTo_), lines_.end());
    readUpTo_ = lines_.size();
    return fresh;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice counts once.
size_t LogCapture::Count(std::string_view text) const {
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(text) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    lines_.clear();
    readUpTo_ = 0;
}

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace platform
