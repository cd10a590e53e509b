#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. Render tests need a display, so the suite runs
# under a virtual X server.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$here/build-tests"
"$here/scripts/setup.sh" "$build" -DKESTOVA_WERROR=ON
cd "$build"
xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j"$(nproc)" "$@"
