#pragma once

namespace app {

// gridlock sim --scene NAME [--prefs FILE] [--seed N] [--content DIR] [--screenshots DIR] --script FILE|-
int RunSimCommand(int argc, char** argv, int first);

}  // namespace app
