#!/usr/bin/env bash
# Sets up, builds and starts the game. Without a display it runs a headless demo.
# Extra arguments go to the game (see: ./run.sh --help). ./run.sh --web builds the browser
# version and serves it on http://127.0.0.1:8080/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ "${1:-}" = "--web" ]; then
    # The browser build, served on this machine only.
    "$here/scripts/web/build.sh" "$here/build/web"
    exec python3 "$here/scripts/web/serve.py" "$here/build/web/site" 8080
fi
"$here/scripts/setup.sh" "$here/build" >/dev/null
game="$here/build/app/kestova"
if [ $# -gt 0 ]; then
    exec "$game" "$@"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: running a headless demo instead of opening the game window."
    exec "$game" --headless --demo
fi
exec "$game"
