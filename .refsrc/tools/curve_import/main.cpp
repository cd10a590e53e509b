// kestova-curve-import: bakes Bezier text exports into curve assets.
//
//   kestova-curve-import [--smoothness N] EXPORT.txt ASSET.json
//   kestova-curve-import [--smoothness N] --out-dir DIR EXPORT.txt...   (DIR/<name>.json each)
//   kestova-curve-import --check EXPORT.txt ASSET.json                  (exit 1 when stale)
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/authoring/CurveImport.h"

namespace {

using Orrindale::Kestova::Authoring::CurveImport;

// Returns the exit code so that main can leave with it directly: 2 means a bad command line, while
// 1 is kept for a failed import or a stale asset.
int Usage() {
    std::fputs(
        "usage: kestova-curve-import [--smoothness N] EXPORT.txt ASSET.json\n"
        "       kestova-curve-import [--smoothness N] --out-dir DIR EXPORT.txt...\n"
        "       kestova-curve-import --check EXPORT.txt ASSET.json\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int smoothness = CurveImport::kDefaultSmoothness;
    bool check = false;
    std::filesystem::path outDir;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // As the last argument the option has no value, so it falls through to the "--" branch and
        // prints the usage.
        if (arg == "--smoothness" && i + 1 < argc) {
            const std::string_view value = argv[++i];
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), smoothness);
            // from_chars stops at the first character it cannot use, so "8x" parses as 8 and only
            // the end test refuses it. "300" parses fully and fails the range.
            if (ec != std::errc() || end != value.data() + value.size() || smoothness < 1 ||
                smoothness > 255) {
                std::fprintf(stderr, "kestova-curve-import: smoothness must be 1 to 255, not \"%s\"\n",
                             argv[i]);
                return 2;
            }
        } else if (arg == "--out-dir" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--check") {
            check = true;
        } else if (arg.starts_with("--")) {
            return Usage();
        } else {
            files.emplace_back(arg);
        }
    }

    if (check) {
        // A check compares one export with one asset, so an output directory makes no sense with
        // it.
        if (files.size() != 2 || !outDir.empty()) return Usage();
        return CurveImport::IsUpToDate(files[0], files[1]) ? 0 : 1;
    }
    if (outDir.empty()) {
        // Order matters here: the first file is read and the second is written.
        if (files.size() != 2) return Usage();
        return CurveImport::ImportFile(files[0], files[1], static_cast<std::uint8_t>(smoothness)) ? 0 : 1;
    }
    if (files.empty()) return Usage();
    std::error_code ec;
    // The error_code overload does not throw, and a directory that already exists is not an error.
    std::filesystem::create_directories(outDir, ec);
    bool ok = true;
    for (const std::filesystem::path& file : files) {
        // Drops the export's own directory and swaps only the last extension: "in/a.f1.txt"
        // becomes "a.f1.json" in outDir.
        const std::filesystem::path asset = outDir / file.filename().replace_extension(".json");
        // The import stands left of && so that it still runs after an earlier file has failed; one
        // failure is enough for exit code 1.
        ok = CurveImport::ImportFile(file, asset, static_cast<std::uint8_t>(smoothness)) && ok;
    }
    return ok ? 0 : 1;
}
