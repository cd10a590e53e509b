#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. Render tests need a display, so the suite runs
# under a virtual X server. Arguments go to ctest. Then the web target is built and tested in a
# headless browser.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$here/build-tests"
"$here/scripts/setup.sh" "$build" -DKESTOVA_WERROR=ON
echo "== format (clang-format --dry-run -Werror)"
"$here/scripts/check-format.sh"
echo "== test suite"
(cd "$build" && xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j"$(nproc)" "$@")
echo "== web target (browser tests in headless chromium)"
KESTOVA_NATIVE="$build/app/kestova" "$here/scripts/web/test.sh" "$build/web"
