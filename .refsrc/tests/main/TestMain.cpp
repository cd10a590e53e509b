// The main of every test executable. Each test process gets a temp directory of its own (TMPDIR
// and TEST_TMPDIR point into it, so std::filesystem::temp_directory_path() and testing::TempDir()
// name it), and tests that write fixed names there never meet another run's files. The directory
// is removed at exit; with KESTOVA_KEEP_SCREENSHOTS=1 it is kept and its path printed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);

    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kestova-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "cannot make a temp directory from %s: %s\n", pattern.c_str(),
                     std::strerror(errno));
        return 1;
    }
    ::setenv("TMPDIR", pattern.c_str(), 1);
    ::setenv("TEST_TMPDIR", pattern.c_str(), 1);

    const int result = RUN_ALL_TESTS();

    const char* keep = std::getenv("KESTOVA_KEEP_SCREENSHOTS");
    if (keep && std::string(keep) == "1") {
        std::fprintf(stderr, "kept the test files in %s\n", pattern.c_str());
    } else {
        std::error_code ec;
        std::filesystem::remove_all(pattern, ec);
    }
    return result;
}
