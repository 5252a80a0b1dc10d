#pragma once

#include <string>

namespace platform {

// Renames a damaged file (or directory) at `path` to "<path>.damaged-<unix time>" next to it, taking its
// SQLite companions (-wal, -shm, -journal) along so that nothing stale is replayed into the fresh file that
// takes its place. Returns false with `error` set if the path could not be cleared.
bool MoveDamagedFileAside(const std::string& path, std::string& aside, std::string& error);

}  // namespace platform
