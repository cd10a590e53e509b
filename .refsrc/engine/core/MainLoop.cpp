#include "engine/core/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

std::function<bool()> g_frame;
std::function<int()> g_finish;

void Tick() {
    static int frames = 0;
    const bool more = g_frame();
    // The page's load-time figure ends at the first frame; tests watch the count.
    EM_ASM(
        {
            if ($0 == 1) Module.kestovaFirstFrame = performance.now();
            Module.kestovaFrames = $0;
        },
        ++frames);
    if (more) return;
    emscripten_cancel_main_loop();
    const int status = g_finish();
    std::fflush(stdout);
    std::fflush(stderr);
    EM_ASM(
        {
            if (Module.onGameExit) Module.onGameExit($0);
        },
        status);
}

}  // namespace

int MainLoop::Run(std::function<bool()> frame, std::function<int()> finish) {
    g_frame = std::move(frame);
    g_finish = std::move(finish);
    // 0: the browser's frame rate. true: leave the caller here for good, its stack intact.
    emscripten_set_main_loop(&Tick, 0, true);
    return 0;
}
#else
int MainLoop::Run(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish();
}
#endif

}  // namespace engine
