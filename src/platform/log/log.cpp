/*
 * Sends each message that passes the minimum level to LogCapture and then to a spdlog logger that
 * feeds the console, a file, both or neither. The settings live in one LogState made on first use,
 * and changing a sink rebuilds the logger around the new set. The sinks are spdlog's
 * single-threaded kind and nothing here locks, so calls must not overlap between threads.
 */
#include "platform/log/log.h"

#include "platform/log/log_capture.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>

namespace platform {
namespace {

struct LogState {
    std::shared_ptr<spdlog::sinks::stderr_color_sink_st> console =
        std::make_shared<spdlog::sinks::stderr_color_sink_st>();
    std::shared_ptr<spdlog::sinks::basic_file_sink_st> file;
    std::shared_ptr<spdlog::logger> logger;
    bool consoleEnabled = true;
    LogLevel minimum = LogLevel::Info;

    LogState() { Rebuild(); }

    void Rebuild() {
        std::vector<spdlog::sink_ptr> sinks;
        if (consoleEnabled) sinks.push_back(console);
        if (file) sinks.push_back(file);
        logger = std::make_shared<spdlog::logger>("gridlock", sinks.begin(), sinks.end());
        logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        // The logger lets everything through because Write has already filtered by minimum.
        logger->set_level(spdlog::level::trace);
        // Lines below warning level may sit in a buffer until a warning or error flushes them.
        logger->flush_on(spdlog::level::warn);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Tested before the capture, so a message that is too low is missing there as well.
    if (level < state.minimum) return;
    LogCapture::Get().Append(level, message);
    // The message is passed as an argument so that braces in it are not read as format fields.
    state.logger->log(ToSpd(level), "{}", message);
}

void Log::SetConsoleEnabled(bool enabled) {
    State().consoleEnabled = enabled;
    State().Rebuild();
}

void Log::SetFile(const std::string& path) {
    LogState& state = State();
    state.file.reset();
    if (!path.empty()) {
        try {
            // False means append: earlier contents of the file are kept.
            state.file = std::make_shared<spdlog::sinks::basic_file_sink_st>(path, false);
        } catch (const spdlog::spdlog_ex& e) {
            // Rebuilding first takes the previous file out of the logger, so the warning goes to
            // the remaining outputs.
            state.Rebuild();
            Write(LogLevel::Warning, fmt::format("log file {} cannot be opened: {}", path, e.what()));
            return;
        }
    }
    state.Rebuild();
}

void Log::SetMinimumLevel(LogLevel level) {
    State().minimum = level;
}

}  // namespace platform
