#pragma once
// kestova-profile: dump a profile file as JSON, encode JSON back into a file, make a fresh
// profile, or check whether a file reads. Bad input gives one line on `err`, a non-zero result
// and writes nothing.
#include <ostream>
#include <string>
#include <vector>

namespace kestova_profile {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kestova_profile
