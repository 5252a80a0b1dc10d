/*
 * Sorts command-line arguments into a map from name, without the dashes, to text, and reads them
 * back as strings or range-checked integers. Parse fills the map, so it has to run before the
 * getters; it stops at the first bad argument and keeps what it stored until then.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>

namespace app {

bool CommandLine::Parse(int argc, char** argv, int first, const std::vector<std::string>& flags,
                        const std::vector<std::string>& options, std::string& error) {
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            error = "unexpected argument \"" + arg + "\"";
            return false;
        }
        const std::string name = arg.substr(2);
        if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
            // The empty string marks the flag as given, so Get can tell it from an absent one.
            values_[name] = "";
            continue;
        }
        if (std::find(options.begin(), options.end(), name) == options.end()) {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
        if (i + 1 >= argc) {
            error = "option \"" + arg + "\" needs a value";
            return false;
        }
        // The next argument is taken whatever it looks like, even with leading dashes; a repeated
        // option keeps its last value.
        values_[name] = argv[++i];
    }
    return true;
}

std::optional<std::string> CommandLine::Get(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool CommandLine::GetInt(const std::string& name, long long min, long long max, long long& out,
                         std::string& error) const {
    auto v = Get(name);
    // An absent option counts as success and leaves out alone, so the caller can put a default
    // there first.
    if (!v) return true;
    long long parsed = 0;
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), parsed);
    // The end check refuses trailing text: "12x" parses as 12 but stops before the x.
    if (ec != std::errc() || end != v->data() + v->size() || parsed < min || parsed > max) {
        error = "--" + name + " expects a whole number from " + std::to_string(min) + " to " +
                std::to_string(max);
        return false;
    }
    out = parsed;
    return true;
}

}  // namespace app
