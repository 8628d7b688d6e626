#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build tree from its committed corpus.
#
#   scripts/fuzz.sh smoke BUILD_DIR [SECONDS]   each target SECONDS (default 30),
#                                               new inputs kept in a scratch folder
#   scripts/fuzz.sh long  BUILD_DIR HOURS       all targets share HOURS of wall time
#                                               over the cores, then new inputs are
#                                               merged back into fuzz/corpus/<target>
#
# Targets run side by side, JOBS at a time (default: the number of cores); each
# gets its own time. Any crash, leak, timeout (10 s per input) or out-of-memory
# (2 GB) fails the run; the offending input is kept in the log folder. One line
# per target tells its executions. FUZZ_TARGETS (a regex) picks some targets.
set -u

mode=${1:-}
build=${2:-}
if [[ -z "$mode" || -z "$build" ]]; then
    echo "usage: $0 smoke BUILD_DIR [SECONDS] | long BUILD_DIR HOURS" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
bindir=$(cd "$build" 2>/dev/null && pwd)/bin
if [[ ! -d "$bindir" ]]; then
    echo "$0: no fuzz build in $build (run make fuzz)" >&2
    exit 2
fi
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
filter=${FUZZ_TARGETS:-.}

targets=()
for bin in "$bindir"/fuzz_*; do
    [[ -x "$bin" ]] || continue
    name=$(basename "$bin")
    [[ "$name" =~ $filter ]] || continue
    targets+=("$name")
done
if [[ ${#targets[@]} -eq 0 ]]; then
    echo "$0: no fuzz targets in $bindir" >&2
    exit 2
fi

case "$mode" in
    smoke)
        seconds=${3:-30}
        ;;
    long)
        hours=${3:-}
        if [[ ! "$hours" =~ ^[0-9]+([.][0-9]+)?$ ]]; then
            echo "$0: long needs HOURS, a number (make fuzz-long HOURS=N)" >&2
            exit 2
        fi
        # The wall time is shared: each target gets its slice of the cores.
        rounds=$(( (${#targets[@]} + jobs - 1) / jobs ))
        seconds=$(awk -v h="$hours" -v r="$rounds" 'BEGIN { s = int(h * 3600 / r); print (s < 1 ? 1 : s) }')
        ;;
    *)
        echo "$0: unknown mode '$mode' (smoke or long)" >&2
        exit 2
        ;;
esac

logs="$(cd "$build" && pwd)/fuzz-$mode"
rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [[ -f "$root/fuzz/lsan.supp" ]]; then
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp:print_suppressions=0}
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# One target: fuzz from a scratch copy of the corpus, then (long) merge back.
run_one() {
    local name=$1 seconds=$2 mode=$3
    local work="$logs/$name"
    local corpus="$root/fuzz/corpus/$name"
    local dict="$root/fuzz/dict/$name.dict"
    mkdir -p "$work/new" "$corpus"
    local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                -artifact_prefix="$work/")
    [[ -f "$dict" ]] && args+=(-dict="$dict")
    # The targets that read relative paths work in their own folder.
    (cd "$work" && "$bindir/$name" "${args[@]}" "$work/new" "$corpus" >"$work/log" 2>&1)
    local rc=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_\(runs\|units\): *//p' "$work/log" | tail -1)
    [[ -z "$runs" ]] && runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$work/log" | tail -1)
    if [[ $rc -ne 0 ]]; then
        local what
        what=$(grep -m1 -oE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)[^(]*|runtime error: .*|deadly signal|out-of-memory.*|timeout' "$work/log" | head -1)
        printf '%-34s FAILED after %s runs: %s (log %s)\n' "$name" "${runs:-?}" "${what:-exit $rc}" "$work/log"
        return 1
    fi
    if [[ "$mode" == long ]]; then
        if ! (cd "$work" && "$bindir/$name" -merge=1 -timeout=10 -rss_limit_mb=2048 \
                "$corpus" "$work/new" >"$work/merge.log" 2>&1); then
            printf '%-34s %s runs in %s s; merge FAILED (log %s)\n' "$name" "${runs:-?}" "$seconds" "$work/merge.log"
            return 1
        fi
        local added
        added=$(sed -n 's/.*MERGE-OUTER: \([0-9]*\) new files.*/\1/p' "$work/merge.log" | tail -1)
        printf '%-34s %s runs in %s s, ok; %s new corpus files\n' "$name" "${runs:-?}" "$seconds" "${added:-0}"
    else
        printf '%-34s %s runs in %s s, ok\n' "$name" "${runs:-?}" "$seconds"
    fi
}
export -f run_one
export bindir logs root

echo "fuzz $mode: ${#targets[@]} targets, $seconds s each, $jobs at a time (logs in $logs)"
start=$(date +%s)
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$mode" \
    >"$logs/summary" 2>&1
status=$?
sort "$logs/summary"
echo "fuzz $mode: $(( $(date +%s) - start )) s wall time"
if [[ $status -ne 0 ]]; then
    echo "fuzz $mode: FAILED ($(grep -c FAILED "$logs/summary") of ${#targets[@]} targets)"
    exit 1
fi
echo "fuzz $mode: all ${#targets[@]} targets ok"
