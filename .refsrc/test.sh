#!/usr/bin/env bash
# Sets up, builds and runs every check: the formatting, the test suite (render tests under a
# virtual X server), clang-tidy on the changed sources, the web target with its browser tests in
# headless chromium, the suite again built with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, -O1, build-sanitize/), and every fuzz target for a short budget. Arguments go to both
# ctest runs.
#   KESTOVA_QUICK=1 ./test.sh             the formatting and the test suite only
#   KESTOVA_TIDY=all ./test.sh            clang-tidy on every source instead of the changed ones
#   KESTOVA_FUZZ_SECONDS=N ./test.sh      seconds per fuzz target (default 20)
#   KESTOVA_FUZZ_SEED=N ./test.sh         the fuzzers' random seed (default 1, so a run repeats)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$here/build-tests"
"$here/scripts/setup.sh" "$build" -DKESTOVA_WERROR=ON
echo "== format (clang-format --dry-run -Werror)"
"$here/scripts/check-format.sh"
echo "== test suite"
(cd "$build" && xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j"$(nproc)" "$@")
[ -n "${KESTOVA_QUICK:-}" ] && exit 0

echo "== clang-tidy"
if [ "${KESTOVA_TIDY:-}" = "all" ]; then
    "$here/scripts/check-tidy.sh" "$build" --all
else
    "$here/scripts/check-tidy.sh" "$build"
fi

echo "== web target (browser tests in headless chromium)"
KESTOVA_NATIVE="$build/app/kestova" "$here/scripts/web/test.sh" "$build/web"

echo "== sanitizers (ASan + UBSan)"
sanitize="$here/build-sanitize"
"$here/scripts/setup.sh" "$sanitize" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DKESTOVA_SANITIZE=ON -DKESTOVA_FUZZ=ON -DKESTOVA_BENCH=OFF
"$here/scripts/sanitizers/run-suite.sh" "$sanitize" "$@"

echo "== fuzz targets"
# A fixed seed: every run walks the same inputs, so a failure here is the change's, and repeatable.
"$here/scripts/run-fuzz.sh" "$sanitize" "${KESTOVA_FUZZ_SECONDS:-20}" -seed="${KESTOVA_FUZZ_SEED:-1}"
