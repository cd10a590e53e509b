#pragma once
// The kestova executable's command line.
#include <optional>
#include <string>

#include "app/ServiceOptions.h"

namespace kestova {

struct Options {
    bool help = false;
    bool headless = false;
    bool demo = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string screenshot;
    std::string inputScript;
    ServiceOptions services;  // sign-in, play services, seed
    std::string dataDir;
    std::string scene;

    // Parses argv; on a bad argument returns nothing and sets `error` to one line.
    static std::optional<Options> Parse(int argc, const char* const* argv, std::string& error);
    static const char* Usage();
};

}  // namespace kestova
