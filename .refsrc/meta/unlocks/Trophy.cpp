/*
 * Gives each trophy its fixed display text, as views of string literals that stay valid for the
 * whole program.
 */
#include "meta/unlocks/Trophy.h"

namespace Orrindale::Kestova {

std::string_view TrophyName(Trophy trophy) {
    switch (trophy) {
        case Trophy::Bronze:
            return "Bronze";
        case Trophy::Silver:
            return "Silver";
        case Trophy::Gold:
            return "Gold";
        case Trophy::None:
            break;
    }
    // Also reached by a value outside the enumerators, such as a stored 7 cast to Trophy.
    return "None";
}

}  // namespace Orrindale::Kestova
