#include "app/data_dir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace app {

std::string ResolveDataDir(const std::string& fromCommandLine) {
    std::filesystem::path dir;
    if (!fromCommandLine.empty()) {
        dir = fromCommandLine;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = std::filesystem::path(xdg) / "gridlock";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = std::filesystem::path(home) / ".local" / "share" / "gridlock";
    } else {
        dir = std::filesystem::temp_directory_path() / "gridlock";
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "gridlock: the data folder %s cannot be made: %s\n", dir.c_str(),
                     ec.message().c_str());
        return {};
    }
    return dir.string();
}

}  // namespace app
