/*
 * Answers help or version first, then hands over to play or sim; any other command, or none,
 * prints the usage and returns 2.
 */
#include "app/play_command.h"
#include "app/sim_command.h"
#include "app/usage.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    if (app::AnswerHelpOrVersion(argc, argv)) return 0;
    const std::string_view command = argc >= 2 ? argv[1] : "";
    if (command == "play") return app::RunPlayCommand(argc - 2, argv + 2);
    if (command == "sim") return app::RunSimCommand(argc, argv, 2);
    std::fputs(app::kUsage, stderr);
    return 2;
}
