#pragma once
// What the save-file code throws internally: a message and the stack where it was raised. It never
// leaves SaveFile: the operations there turn it into a logged, reported `false`.
#include <stdexcept>
#include <string>

namespace Orrindale::Kestova::Saves {

class SaveFileException : public std::runtime_error {
public:
    explicit SaveFileException(const std::string& message);
    const std::string& StackTrace() const { return stackTrace_; }

private:
    std::string stackTrace_;
};

}  // namespace Orrindale::Kestova::Saves
