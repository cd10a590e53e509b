// libFuzzer target for the settings store's file. Any bytes must load (possibly empty, the file
// moved aside) without crashing; whatever the store then holds, it saves, and what it saved loads
// back to the same values without a fault and saves the same bytes again.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

fs::path Scratch() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("kestova-fuzz-settings-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetQuiet(true);
    const fs::path dir = Scratch();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / engine::SettingsStore::kFileName;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));

    engine::SettingsStore first(dir);
    if (!first.Save()) std::abort();
    const std::string saved = Bytes(file);

    engine::LogCapture log;
    engine::SettingsStore second(dir);
    if (!log.Entries().empty()) std::abort();  // what the store wrote reads back cleanly
    if (!second.Save()) std::abort();
    if (Bytes(file) != saved) std::abort();
    return 0;
}
