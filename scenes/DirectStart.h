#pragma once
// What a scene opened on its own (kestova --scene NAME) is started with, in place of the menus'
// choices: the player's car and whether it drives itself. The executable sets it before loading
// the scene; the scene builders read it when they place the player's car.
namespace kestova::scenes {

struct DirectStart {
    static inline int carId = 0;  // 0: the catalogue's default car
    static inline bool autopilot = false;
};

}  // namespace kestova::scenes
