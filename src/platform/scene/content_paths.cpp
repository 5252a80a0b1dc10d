/*
 * Checks the form of content names without touching the disk, and reads whole files into strings.
 */
#include "platform/scene/content_paths.h"

#include <fstream>
#include <sstream>

namespace platform {

bool IsSafeContentName(std::string_view name, bool allowFolders) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    // A C string ends at the first NUL, so a path built from such a name could be cut short.
    if (name.find('\0') != std::string_view::npos) return false;
    if (!allowFolders && name.find('/') != std::string_view::npos) return false;
    size_t start = 0;
    // The <= matters for a trailing slash: for "a/" start becomes 2, equal to the size, and the
    // empty last part is rejected.
    while (start <= name.size()) {
        const size_t slash = name.find('/', start);
        const std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

bool ReadTextFile(const std::string& path, std::string& out) {
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return static_cast<bool>(in) || in.eof();
}

}  // namespace platform
