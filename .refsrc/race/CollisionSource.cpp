/*
 * Maps each contact source to a string literal, so the returned view never dangles.
 */
#include "race/CollisionSource.h"

std::string_view CollisionSourceName(CollisionSource source) {
    switch (source) {
        case CollisionSource::None:
            return "None";
        case CollisionSource::Traffic:
            return "Traffic";
        case CollisionSource::Environment:
            return "Environment";
        case CollisionSource::OutOfBounds:
            return "OutOfBounds";
        case CollisionSource::Signpost:
            return "Signpost";
    }
    // Reached only by a value outside the named enumerators.
    return "";
}
