/*
 * Holds the current play services as an unowned pointer; null until one is set.
 */
#include "platform/IPlayServices.h"

namespace platform {

namespace {
IPlayServices* g_current = nullptr;
}

IPlayServices* IPlayServices::Current() {
    return g_current;
}
void IPlayServices::SetCurrent(IPlayServices* services) {
    g_current = services;
}

}  // namespace platform
