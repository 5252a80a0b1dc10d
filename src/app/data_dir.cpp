/*
 * Splits finding the data folder in two: ReadDataDirSources touches the environment and the
 * password database, and ChooseDataDir picks a path from those values alone, so the choice depends
 * on nothing else.
 */
#include "app/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace app {
namespace {

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> AccountHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system sets no limit, and then 16384 bytes are used.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return std::nullopt;
    // pw_dir points into buffer, so it is copied before the buffer goes.
    return std::string(found->pw_dir);
}

bool Given(const std::optional<std::string>& value) {
    return value && !value->empty();
}

}  // namespace

DataDirSources ReadDataDirSources() {
    return {Env("XDG_DATA_HOME"), Env("HOME"), AccountHome()};
}

std::optional<std::string> ChooseDataDir(const DataDirSources& sources) {
    if (Given(sources.xdgDataHome)) return *sources.xdgDataHome + "/gridlock";
    if (Given(sources.home)) return *sources.home + "/.local/share/gridlock";
    if (Given(sources.accountHome)) return *sources.accountHome + "/.local/share/gridlock";
    return std::nullopt;
}

}  // namespace app
