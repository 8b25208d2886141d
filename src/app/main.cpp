/*
 * Parses the arguments and hands the options to RunApp, whose status becomes the exit code; bad
 * arguments exit with 2, help with 0.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = decant::ParseArgs(args, error);
    if (!options) {
        std::fprintf(stderr, "decant: %s\n\n%s", error.c_str(), decant::Usage().c_str());
        return 2;
    }
    if (options->showHelp) {
        std::printf("%s", decant::Usage().c_str());
        return 0;
    }
    return decant::RunApp(*options);
}
