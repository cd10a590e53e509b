#pragma once
// The side of the car a contact came from, as the damage table tells hits apart.
enum class CollisionDirection { None = 0, Frontal = 1, Sideways = 2, Back = 3 };
