#pragma once

namespace Orrindale::Kestova {

// Working values of a nearest-point search, kept by value so searches allocate nothing.
struct DistanceSearchVariables {
    float minDistance = 0.0f;
    float distance = 0.0f;
};

}  // namespace Orrindale::Kestova
