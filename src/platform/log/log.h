#pragma once

#include <spdlog/fmt/fmt.h>

#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

// The engine log. Every line also lands in the in-process capture (LogCapture), which is how tests and
// `gridlock sim` read what the game reported. Game diagnostics are passed verbatim as the message.
class Log {
  public:
    static void Write(LogLevel level, std::string_view message);

    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    // Console output is on by default; tests and the scenario runner turn it off to keep their output clean.
    static void SetConsoleEnabled(bool enabled);
    // Adds a log file (the data dir's gridlock.log in play). Empty path removes it.
    static void SetFile(const std::string& path);
    static void SetMinimumLevel(LogLevel level);
};

}  // namespace platform
