/*
 * Clears a path by renaming what is there to an unused name, then moving its SQLite companions to
 * the same name plus suffix. Taken guards the choice of name, and the main file moves before its
 * companions, so a failed first rename leaves everything where it was.
 */
#include "platform/prefs/damaged_file.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// A name counts as free only if its companion names are free too, since the later renames would
// use them. symlink_status does not follow links, so a dangling link also counts as taken.
bool Taken(const std::string& name) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(name, ec))) return true;
    for (const char* suffix : kCompanions) {
        if (fs::exists(fs::symlink_status(name + suffix, ec))) return true;
    }
    return false;
}

}  // namespace

bool MoveDamagedFileAside(const std::string& path, std::string& aside, std::string& error) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string base = path + ".damaged-" + std::to_string(now);
    aside = base;
    // A second call within the same second finds the base name taken and tries base-2, then
    // base-3.
    for (int n = 2; Taken(aside); ++n) aside = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = "cannot rename it to " + aside + ": " + ec.message();
        return false;
    }
    for (const char* suffix : kCompanions) {
        const std::string companion = path + suffix;
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, aside + suffix, ec);
        // A companion left behind would be replayed into the new file, so it must go one way or the other.
        if (ec && !fs::remove(companion, ec)) {
            error = "cannot move or remove " + companion + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace platform
