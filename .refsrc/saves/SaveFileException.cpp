/*
 * Builds the save code's exception from its message and the stack captured during construction.
 */
#include "saves/SaveFileException.h"

#include "platform/StackTrace.h"

namespace Orrindale::Kestova::Saves {

SaveFileException::SaveFileException(const std::string& message)
    : std::runtime_error(message), stackTrace_(platform::StackTrace::Capture(1)) {}

}  // namespace Orrindale::Kestova::Saves
