#!/usr/bin/env bash
# Runs every fuzz target (kestova-fuzz-*) of a clang build for a short budget each and fails on the
# first crash, leak, sanitizer report or failed round-trip check. Targets are found by name, so a
# new one needs no change here.
# Usage: scripts/run-fuzz.sh BUILD_DIR [SECONDS_PER_TARGET (default 30)] [extra libFuzzer flags...]
# Seeds: tools/fuzz/corpus/NAME/ if present (NAME without the kestova-fuzz- prefix); what a run
# finds is kept in BUILD_DIR/fuzz-corpus/NAME/ for the next run, crashes in BUILD_DIR/fuzz-crashes/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:?usage: scripts/run-fuzz.sh BUILD_DIR [SECONDS] [libFuzzer flags...]}"
seconds="${2:-30}"
shift $(($# >= 2 ? 2 : 1))
build="$(cd "$build" && pwd)"

mapfile -t targets < <(find "$build" -type f -perm -u+x -name 'kestova-fuzz-*' | sort)
if ((${#targets[@]} == 0)); then
    echo "run-fuzz: no kestova-fuzz-* targets in $build (configure it with clang)" >&2
    exit 1
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
for target in "${targets[@]}"; do
    name="$(basename "$target")"
    name="${name#kestova-fuzz-}"
    corpus="$build/fuzz-corpus/$name"
    crashes="$build/fuzz-crashes/$name"
    mkdir -p "$corpus" "$crashes"
    seeds=()
    [ -d "$here/tools/fuzz/corpus/$name" ] && seeds+=("$here/tools/fuzz/corpus/$name")
    echo "== fuzz $name for ${seconds}s"
    log="$build/fuzz-$name.log"
    if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$crashes/" "$@" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
        grep -E '^stat::number_of_executed_units|^Done ' "$log" | tr '\n' ' ' || true
        echo
    else
        tail -n 40 "$log"
        echo "run-fuzz: $name failed (log $log, inputs in $crashes/)" >&2
        failed+=("$name")
    fi
done
if ((${#failed[@]})); then
    echo "run-fuzz: failing targets: ${failed[*]}" >&2
    exit 1
fi
