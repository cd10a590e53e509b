#!/usr/bin/env bash
# Start-up benchmark: kestova --startup-report on a fresh data directory (the first start: the
# graphics benchmark runs) and then again on the same one (a later start: profile and benchmark
# done), headless and in a window under Xvfb. Prints, per run and as the median over --repeat runs,
# the wall milliseconds from the process's start to its first frame, to all start-up steps done
# (the goal: under 1000 ms for a later start) and to the main menu's first frame.
# Usage: bench/startup.sh [--game PATH] [--repeat N]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$here/build/app/kestova"
repeat=3
while [ $# -gt 0 ]; do
    case "$1" in
        --game) game="$2"; shift 2 ;;
        --repeat) repeat="$2"; shift 2 ;;
        *) echo "unknown argument '$1'" >&2; exit 2 ;;
    esac
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

figure() {  # JSON line, key
    grep -o "\"$2\":[0-9.]*" <<<"$1" | head -n 1 | cut -d: -f2
}
median() {
    sort -n | awk '{v[NR]=$1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR+1)/2]; else printf "%.1f\n", (v[NR/2]+v[NR/2+1])/2}'
}

declare -A results
for mode in headless window; do
    for ((r = 1; r <= repeat; ++r)); do
        data="$work/$mode-$r"
        for start in first later; do
            if [ "$mode" = headless ]; then
                line="$("$game" --headless --data-dir "$data" --startup-report)"
            else
                line="$(xvfb-run -a -s "-screen 0 1280x720x24" "$game" --data-dir "$data" --startup-report)"
            fi
            for key in msToFirstFrame msToStepsDone msToMainMenu; do
                results["$mode $start $key"]+="$(figure "$line" "$key") "
            done
            printf '%-8s %-5s run %d: %s\n' "$mode" "$start" "$r" "$line"
        done
    done
done
echo
printf '%-8s %-5s %16s %16s %16s\n' mode start msToFirstFrame msToStepsDone msToMainMenu
for mode in headless window; do
    for start in first later; do
        printf '%-8s %-5s' "$mode" "$start"
        for key in msToFirstFrame msToStepsDone msToMainMenu; do
            printf ' %16s' "$(tr ' ' '\n' <<<"${results["$mode $start $key"]}" | grep . | median)"
        done
        echo
    done
done
