#pragma once

namespace app {

// `gridlock play ...` (see PlayOptions). Exit codes: 0 done, 1 the game could not start (bad scene, GL
// refused), 2 bad arguments or no display.
int RunPlayCommand(int argc, char** argv);

}  // namespace app
