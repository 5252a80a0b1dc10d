#pragma once

#include <optional>
#include <string>

namespace app {

// Where the default data folder comes from, read once from the process's environment.
struct DataDirSources {
    std::optional<std::string> xdgDataHome;  // $XDG_DATA_HOME
    std::optional<std::string> home;         // $HOME
    std::optional<std::string> accountHome;  // the account's home folder in the password database
};

DataDirSources ReadDataDirSources();

// $XDG_DATA_HOME/gridlock, else $HOME/.local/share/gridlock, else the same under the account's home (a
// game started by a service manager or with an emptied environment has no HOME but still has an account).
// Empty sources count as unset. Nothing is chosen when none is known: the caller says so and asks for
// --data-dir, rather than saving into the current or a shared temporary folder.
std::optional<std::string> ChooseDataDir(const DataDirSources& sources);

}  // namespace app
