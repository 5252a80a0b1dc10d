#include "app/play_command.h"
#include "app/sim_command.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gridlock play|sim|bench ...\n");
        return 2;
    }
    const std::string_view command = argv[1];
    if (command == "play") return game::RunPlayCommand(argc - 2, argv + 2);
    if (command == "sim") return app::RunSimCommand(argc, argv, 2);
    std::fprintf(stderr, "gridlock: unknown command %s\n", argv[1]);
    return 2;
}
