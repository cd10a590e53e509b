#!/usr/bin/env bash
# Frame-time benchmark in a real window: the autopilot drives each track for a while under Xvfb at
# 1280x720 (the software renderer when there is no GPU), once per quality level asked for, on a fresh
# data directory each time. Prints per run the median and 99th percentile frame times, the processor
# time a frame (all threads, the software renderer's too: steadier than the wall clock on a busy
# machine), the draw calls and the peak resident memory, then a table of the medians over the repeats.
#
# Several game builds can be compared side by side: their runs take turns, so a busy machine slows
# them alike. Usage:
#   bench/frame_times.sh [--game PATH]... [--seconds S] [--levels "5 3"] [--tracks "a b"] [--repeat N]
# Without --game it measures build/app/kestova.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
games=()
seconds=60
levels="5 3"
tracks="test_track harbour_avenue crag_pass dune_highway"
repeat=1
while [ $# -gt 0 ]; do
    case "$1" in
        --game) games+=("$2"); shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --levels) levels="$2"; shift 2 ;;
        --tracks) tracks="$2"; shift 2 ;;
        --repeat) repeat="$2"; shift 2 ;;
        *) echo "unknown argument '$1'" >&2; exit 2 ;;
    esac
done
[ ${#games[@]} -gt 0 ] || games=("$here/build/app/kestova")
for g in "${games[@]}"; do
    [ -x "$g" ] || { echo "no game executable at '$g'" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed (package xvfb)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
results="$work/results"
: >"$results"
for ((r = 1; r <= repeat; ++r)); do
    for track in $tracks; do
        for level in $levels; do
            for ((g = 0; g < ${#games[@]}; ++g)); do
                data="$work/data-$r-$track-$level-$g"
                line="$(xvfb-run -a -s "-screen 0 1280x720x24" "${games[$g]}" --scene "$track" --car kite \
                    --autopilot --seconds "$seconds" --quality "$level" --frame-stats --data-dir "$data" \
                    2>/dev/null | grep '^Frame times:' || true)"
                if [ -z "$line" ]; then
                    echo "run $r $track level $level game $g: no frame times (did it start?)" >&2
                    continue
                fi
                median="$(sed -E 's/.*median ([0-9.]+) ms.*/\1/' <<<"$line")"
                p99="$(sed -E 's/.*99th percentile ([0-9.]+) ms.*/\1/' <<<"$line")"
                cpu="$(sed -E 's/.*processor ([0-9.]+) ms a frame.*/\1/' <<<"$line")"
                draws="$(sed -E 's/.*; ([0-9]+) draw calls.*/\1/' <<<"$line")"
                rss="$(sed -E 's/.*peak resident ([0-9.]+) MB.*/\1/' <<<"$line")"
                echo "$track $level $g $median $p99 $draws $rss $cpu" >>"$results"
                printf 'run %d  %-15s level %s  game %d  median %6.2f ms  p99 %6.2f ms  cpu %7.2f ms  %4s draws  %6.1f MB\n' \
                    "$r" "$track" "$level" "$g" "$median" "$p99" "$cpu" "$draws" "$rss"
            done
        done
    done
done

echo
for ((g = 0; g < ${#games[@]}; ++g)); do echo "game $g: ${games[$g]}"; done
printf '%-15s %5s %4s %10s %10s %10s %6s %8s\n' track level game "median ms" "p99 ms" "cpu ms" draws "peak MB"
# Median over the repeats of each column (the peak memory: the largest).
awk '
    { key = $1 " " $2 " " $3; n[key]++; med[key, n[key]] = $4; p99[key, n[key]] = $5; cpu[key, n[key]] = $8; dr[key] = $6
      if ($7 > rss[key]) rss[key] = $7; order[key] = NR }
    function middle(arr, key, count,   i, j, t, v) {
        for (i = 1; i <= count; i++) v[i] = arr[key, i]
        for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
        return count % 2 ? v[(count + 1) / 2] : (v[count / 2] + v[count / 2 + 1]) / 2
    }
    END {
        for (key in n) {
            split(key, k, " ")
            printf "%-15s %5s %4s %10.2f %10.2f %10.2f %6s %8.1f\n", k[1], k[2], k[3], middle(med, key, n[key]), middle(p99, key, n[key]), middle(cpu, key, n[key]), dr[key], rss[key]
        }
    }' "$results" | sort -k1,1 -k2,2nr -k3,3n
