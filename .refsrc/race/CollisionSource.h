#pragma once
// What a car ran into, as the drift scoring tells contacts apart by the other object's tag.
#include <string_view>

enum class CollisionSource { None = 0, Traffic = 1, Environment = 2, OutOfBounds = 3, Signpost = 4 };

// The enumeration's name ("Traffic"); an unnamed value reads "".
std::string_view CollisionSourceName(CollisionSource source);
