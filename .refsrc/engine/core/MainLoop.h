#pragma once
// The game's frame loop. On desktop a plain loop; in the browser the frames come one per
// animation frame from the page (emscripten_set_main_loop), because a loop that never returns
// would hang the tab. The caller's code is the same for both.
#include <functional>

namespace engine {

class MainLoop {
public:
    // Runs `frame` once per frame until it returns false, then `finish`, whose result is the
    // exit status. On desktop this returns that status. In the browser it does not return: the
    // caller's stack stays as it is (its objects stay alive) while the page runs the frames,
    // and the status goes to the page's Module.onGameExit.
    static int Run(std::function<bool()> frame, std::function<int()> finish);
};

}  // namespace engine
