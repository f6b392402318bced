#include <string>
#include <vector>

#include "app/quolex_command.h"
#include "launcher/program_main.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return app::run_quolex_command(args, launcher::program_main);
}
