/*
 * Silences the engine log, then returns what the profile tool answers for the arguments.
 */
#include <iostream>

#include "engine/core/Log.h"
#include "tools/profile/ProfileTool.h"

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    std::vector<std::string> args(argv + 1, argv + argc);
    return kestova_profile::Run(args, std::cout, std::cerr);
}
