/*
 * The handler only sets a sig_atomic_t flag to be polled, since little else is allowed there;
 * SIGINT and SIGTERM share it, so either counts as first.
 */
#include "app/QuitSignal.h"

#include <csignal>

namespace kestova::app {

namespace {
volatile std::sig_atomic_t signalled = 0;

extern "C" void OnQuitSignal(int sig) {
    if (signalled) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    signalled = 1;
}
}  // namespace

void InstallQuitSignal() {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

bool QuitSignalled() {
    return signalled != 0;
}

}  // namespace kestova::app
