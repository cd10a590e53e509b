#pragma once
// Running a program of the build from a test, the way a shell would: every argument quoted, the
// output to a file that is read back.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
    int code = -1;       // exit status; -1 when it did not exit normally
    std::string output;  // what it wrote (stdout, with stderr unless left out)
};

// `s` as one shell word.
inline std::string ShellQuote(const std::string& s) {
    std::string q(1, '\'');
    for (char c : s) {
        if (c == '\'')
            q.append("'\\''");
        else
            q.push_back(c);
    }
    q.push_back('\'');
    return q;
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `program` with `args`, its output into `outputFile` (stderr too unless `withStderr` is
// false, when it is dropped), and reads that back. `environment` goes before the command
// ("NAME='value' "), empty for none.
inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::filesystem::path& outputFile, bool withStderr = true,
                                const std::string& environment = {}) {
    std::string command = environment + ShellQuote(program);
    for (const std::string& a : args) {
        command.push_back(' ');
        command.append(ShellQuote(a));
    }
    command.append(" >");
    command.append(ShellQuote(outputFile.string()));
    command.append(withStderr ? " 2>&1" : " 2>/dev/null");
    const int status = std::system(command.c_str());
    ProgramResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = ReadText(outputFile);
    return r;
}

}  // namespace testing_support
