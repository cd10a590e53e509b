#!/usr/bin/env bash
# clang-tidy with the repository's .clang-tidy over C++ sources of a configured build (it needs the
# build's compile_commands.json). Any finding fails.
# Usage: scripts/check-tidy.sh BUILD_DIR            the sources changed on this branch: since it left
#                                                   the main branch, or, on the main branch, by its
#                                                   last commit (a changed header brings its .cpp)
#        scripts/check-tidy.sh BUILD_DIR --all      every source of the build
#        scripts/check-tidy.sh BUILD_DIR FILE...    the given sources
# KESTOVA_TIDY_BASE=REV compares with REV instead.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:?usage: scripts/check-tidy.sh BUILD_DIR [--all | FILE...]}" && pwd)"
shift
db="$build/compile_commands.json"
[ -f "$db" ] || { echo "check-tidy: no $db (configure the build first)" >&2; exit 2; }
cd "$here"

# The repository's own sources the build compiles, relative to the root.
mapfile -t compiled < <(grep -o '"file": *"[^"]*"' "$db" | sed -E 's/"file": *"(.*)"/\1/' |
    sed "s|^$here/||" | grep -v '^/' | sort -u)

files=()
if [ "${1:-}" = "--all" ]; then
    files=("${compiled[@]}")
elif (($#)); then
    files=("$@")
else
    base="${KESTOVA_TIDY_BASE:-}"
    if [ -z "$base" ]; then
        for candidate in origin/main main; do
            if git rev-parse -q --verify "$candidate^{commit}" >/dev/null &&
                [ "$(git rev-parse "$candidate")" != "$(git rev-parse HEAD)" ]; then
                base="$(git merge-base "$candidate" HEAD)"
                break
            fi
        done
    fi
    if [ -z "$base" ]; then
        if git rev-parse -q --verify HEAD^ >/dev/null; then
            base=HEAD^
        else
            echo "check-tidy: no earlier commit to compare with; checking every source"
            base=""
        fi
    fi
    if [ -z "$base" ]; then
        files=("${compiled[@]}")
    else
        mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" HEAD -- '*.cpp' '*.h'
            git diff --name-only --diff-filter=d -- '*.cpp' '*.h')
        declare -A wanted=()
        for f in "${changed[@]}"; do
            case "$f" in
            *.h) wanted["${f%.h}.cpp"]=1 ;;
            *) wanted["$f"]=1 ;;
            esac
        done
        for f in "${compiled[@]}"; do
            [ -n "${wanted[$f]:-}" ] && files+=("$f")
        done
    fi
fi
if ((${#files[@]} == 0)); then
    echo "check-tidy: no changed sources to check"
    exit 0
fi
echo "check-tidy: ${#files[@]} source(s)"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
printf '%s\0' "${files[@]}" | xargs -0 -n 4 -P "$(nproc)" clang-tidy -p "$build" --quiet >"$log" 2>&1 || status=$?
grep -vE '^[0-9]+ warnings? (generated|treated as errors)\.?$|^Suppressed [0-9]+ warnings|^Use -header-filter' "$log" || true
if ((status)); then
    echo "check-tidy: findings above (.clang-tidy says which checks run)" >&2
    exit 1
fi
