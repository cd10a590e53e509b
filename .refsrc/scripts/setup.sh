#!/usr/bin/env bash
# Installs the missing Debian packages, then configures and builds the game.
# Usage: scripts/setup.sh [build-dir] [extra cmake args...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
shift || true

mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$here/scripts/packages.txt")
missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# What it is doing goes to stderr, so that a caller's stdout stays the game's own.
say() { echo "setup: $*" >&2; }

if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    say "installing ${#missing[@]} Debian packages (a few minutes on a fresh machine): ${missing[*]}"
    say "reading the package lists..."
    $sudo apt-get update -qq
    say "downloading and installing..."
    # Through env: sudo drops the caller's environment, and a debconf question would stop the build.
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

jobs="$(nproc)"
say "configuring the build in $build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
say "building with $jobs jobs"
# Ninja's "[done/total] step" lines become a progress count (one updating line on a terminal, a line
# every tenth of the way otherwise); everything else (warnings, errors) passes through whole.
tty=0
[ -t 2 ] && tty=1
cmake --build "$build" -j"$jobs" 2>&1 | awk -v tty="$tty" '
    match($0, /^\[[0-9]+\/[0-9]+\] /) {
        split(substr($0, 2, RLENGTH - 3), n, "/")
        if (tty) { printf "\rsetup: built %d of %d", n[1], n[2] > "/dev/stderr"; shown = 1 }
        else if (int(10 * n[1] / n[2]) > tenth || n[1] == n[2]) {
            tenth = int(10 * n[1] / n[2])
            printf "setup: built %d of %d\n", n[1], n[2] > "/dev/stderr"
        }
        fflush("/dev/stderr")
        next
    }
    /^ninja: no work to do/ { print "setup: already built" > "/dev/stderr"; next }
    {
        if (shown) { printf "\n" > "/dev/stderr"; shown = 0 }
        print > "/dev/stderr"
    }
    END { if (shown) printf "\n" > "/dev/stderr" }'
