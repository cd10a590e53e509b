#!/usr/bin/env bash
# Runs the test suite of a sanitizer build (KESTOVA_SANITIZE=ON) under Xvfb; any AddressSanitizer,
# LeakSanitizer or UndefinedBehaviorSanitizer report fails its test.
# Usage: scripts/sanitizers/run-suite.sh BUILD_DIR [ctest args...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:?usage: run-suite.sh BUILD_DIR [ctest args...]}"
shift
export ASAN_OPTIONS="detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The GL driver is loaded for the whole process: the window code's last context release unloads it
# otherwise, and its leaks then show as frames of an unknown module that no suppression can name.
for driver in /usr/lib/*/dri/swrast_dri.so; do
    [ -f "$driver" ] && export LD_PRELOAD="$driver${LD_PRELOAD:+:$LD_PRELOAD}"
    break
done
cd "$build"
# The career walk plays two whole races from the menus: instrumented it runs past the suite's
# per-test limit; the screens and results it passes through have their own tests here.
xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j"$(nproc)" -E '^CareerWalkTest\.' "$@"
