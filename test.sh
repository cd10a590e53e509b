#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. Render tests need a display, so the suite runs
# under a virtual X server. Arguments go to ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$here/build-tests"
"$here/scripts/setup.sh" "$build" -DKESTOVA_WERROR=ON
echo "== format (clang-format --dry-run -Werror)"
"$here/scripts/check-format.sh"
echo "== test suite"
cd "$build"
xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j"$(nproc)" "$@"
