#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

// "--name value" and "--flag" options of one subcommand.
class CommandLine {
  public:
    // `flags` take no value; every other "--x" takes the next argument. False with `error` set on a mistake.
    bool Parse(int argc, char** argv, int first, const std::vector<std::string>& flags,
               const std::vector<std::string>& options, std::string& error);

    bool Has(const std::string& name) const { return values_.count(name) > 0; }
    std::optional<std::string> Get(const std::string& name) const;
    // A whole number option; false with `error` set when present but not a number within [min, max].
    bool GetInt(const std::string& name, long long min, long long max, long long& out,
                std::string& error) const;

  private:
    std::map<std::string, std::string> values_;
};

}  // namespace app
