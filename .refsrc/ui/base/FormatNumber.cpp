/*
 * Writes the integer through the UI's shared coin format.
 */
#include "ui/base/FormatNumber.h"

#include "ui/base/StringFormat.h"

namespace Orrindale::Kestova {

std::string FormatNumber::Format(int value) const {
    return StringFormat::Coins(value);
}

}  // namespace Orrindale::Kestova
