/*
 * Numbers GL contexts from a counter that never restarts, so a stale number matches no later
 * context.
 */
#include "engine/render/GlContext.h"

namespace engine {

namespace {
uint64_t g_counter = 0;
uint64_t g_current = 0;
}  // namespace

uint64_t GlContext::Generation() {
    return g_current;
}
void GlContext::Created() {
    g_current = ++g_counter;
}
void GlContext::Destroyed() {
    g_current = 0;
}

}  // namespace engine
