#include "app/play_command.h"
#include "app/sim_command.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    const std::string_view command = argc >= 2 ? argv[1] : "";
    if (command == "play") return app::RunPlayCommand(argc - 2, argv + 2);
    if (command == "sim") return app::RunSimCommand(argc, argv, 2);
    std::fprintf(stderr, "usage: gridlock play|sim|bench [options]\n");
    return 2;
}
