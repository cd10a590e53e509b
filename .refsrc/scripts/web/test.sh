#!/usr/bin/env bash
# Builds the web target and runs the browser tests (tests/web) in Debian's headless chromium.
# Usage: scripts/web/test.sh [build-dir] [test-name-filter]
# KESTOVA_NATIVE may name the desktop executable, whose error lines the page's must match.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$here/build-web}"
filter="${2:-}"
"$here/scripts/web/build.sh" "$build"

# npm comes with Debian's nodejs only as a package of its own.
if ! command -v npm >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm >/dev/null
fi
cd "$here/tests/web"
# The pinned puppeteer-core, without any browser download (it drives Debian's chromium).
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
fi
KESTOVA_WEB_OUT="$build/browser-tests" node run.mjs "$build/site" "$filter"
