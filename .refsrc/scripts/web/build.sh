#!/usr/bin/env bash
# Builds the web target (WebAssembly + WebGL2) into BUILD-DIR/site: kestova.js, kestova.wasm,
# kestova.data (the preloaded assets) and our own index.html. Installs what it needs from
# Debian's archive (scripts/web/packages.txt) and builds the libraries once into BUILD-DIR/libs.
# Usage: scripts/web/build.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$here/build-web}"
jobs="${KESTOVA_JOBS:-$(nproc)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$here/scripts/web/packages.txt")
missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi

KESTOVA_JOBS="$jobs" "$here/scripts/web/build-libs.sh" "$build/libs"

if [ ! -f "$build/game/build.ninja" ]; then
    emcmake cmake -S "$here" -B "$build/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DKESTOVA_WEB_LIBS="$build/libs" -DKESTOVA_WERROR=ON ${KESTOVA_WEB_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$build/game" -j"$jobs" --target kestova
mkdir -p "$build/site"
cp "$build/game/app/kestova.js" "$build/game/app/kestova.wasm" "$build/game/app/kestova.data" "$build/site/"
cp "$here/web/index.html" "$build/site/index.html"
