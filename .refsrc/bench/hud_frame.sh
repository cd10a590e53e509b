#!/usr/bin/env bash
# The race HUD's cost in a real 1280x720 window: the autopilot races a track with and without the
# HUD (--no-hud), in turns so that a busy machine slows both alike, and the game's --frame-stats
# gives each run's median frame time and processor time a frame. Prints every run and the medians
# of each side with their difference. Goal: the HUD adds at most 1 ms a frame.
# Usage: bench/hud_frame.sh [--game PATH] [--track ID] [--seconds S] [--repeat N] [--quality Q]
# Needs Xvfb (xvfb-run) when there is no display.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$here/build/app/kestova"
track=test_track
seconds=20
repeat=3
quality=0
while (($#)); do
    case "$1" in
        --game) game="$2"; shift 2 ;;
        --track) track="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --repeat) repeat="$2"; shift 2 ;;
        --quality) quality="$2"; shift 2 ;;
        *) echo "hud_frame.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ -x "$game" ] || { echo "hud_frame.sh: no game at $game (--game PATH)" >&2; exit 2; }
run=()
[ -z "${DISPLAY:-}" ] && run=(xvfb-run -a -s "-screen 0 1280x720x24")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

one() {  # $1: label, rest: extra options; prints "median processor"
    local label=$1; shift
    local line
    line=$("${run[@]}" "$game" --race "$track" --car kite --autopilot --seconds "$seconds" --window 1280x720 \
        --quality "$quality" --data-dir "$work/data-$label" --frame-stats "$@" 2>&1 | grep "^Frame times:" || true)
    [ -n "$line" ] || { echo "hud_frame.sh: the $label run printed no frame times" >&2; exit 1; }
    sed -E 's/.*median ([0-9.]+) ms.*processor ([0-9.]+) ms a frame.*/\1 \2/' <<<"$line"
}

: >"$work/with"; : >"$work/without"
for ((i = 1; i <= repeat; ++i)); do
    w=$(one with); o=$(one without --no-hud)
    echo "run $i: with HUD $w, without $o (median ms, processor ms a frame)"
    echo "$w" >>"$work/with"; echo "$o" >>"$work/without"
done
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
for col in 1 2; do
    name=$([ $col = 1 ] && echo "frame median" || echo "processor a frame")
    a=$(cut -d' ' -f$col "$work/with" | median); b=$(cut -d' ' -f$col "$work/without" | median)
    awk -v n="$name" -v a="$a" -v b="$b" 'BEGIN {printf "%s: with HUD %.2f ms, without %.2f ms, HUD %+.2f ms (%.3fx)\n", n, a, b, a - b, a / b}'
done
