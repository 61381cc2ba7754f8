#!/bin/sh
# Runs the test suites of folders test.sh has built (default: build, then build-asan) with busy loops
# beside them, as on a user's two-processor machine with other work running, and says how long each
# took and what passed.
#   scripts/suite-under-load.sh [--one-processor] [--loops N] [--rounds R] [FOLDER...]
#   --one-processor  the suites and the loops all on processor 0 (taskset -c 0)
#   --loops N        N busy loops (default: one per processor the suites may use)
#   --rounds R       every folder's suite R times over (default 1)
# Exits 1 when any run failed.
set -eu
cd "$(dirname "$0")/.."
processors=""
loops=""
rounds=1
while [ $# -gt 0 ]; do
    case "$1" in
        --one-processor) processors=0 ;;
        --loops) loops=$2; shift ;;
        --rounds) rounds=$2; shift ;;
        -*) echo "suite-under-load: unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
    shift
done
[ $# -eq 0 ] && set -- build build-asan
on() {
    if [ -n "$processors" ]; then taskset -c "$processors" "$@"; else "$@"; fi
}
jobs=$(on nproc)
[ -n "$loops" ] || loops=$jobs
pids=$(./scripts/busy-loops.sh "$loops" "$processors" $$)
trap 'kill $pids 2>/dev/null || true' EXIT INT TERM
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=0
round=1
while [ "$round" -le "$rounds" ]; do
    for folder in "$@"; do
        start=$(date +%s)
        status=passed
        (cd "$folder" && QT_QPA_PLATFORM=offscreen on ctest --output-on-failure -j"$jobs") \
            > "$folder/Testing/under-load.log" 2>&1 || { status=FAILED; failed=1; }
        end=$(date +%s)
        totals=$(awk '/^Totals: /{p+=$2; f+=$4; s+=$6} END{printf "%d passed, %d failed, %d skipped", p, f, s}' \
            "$folder/Testing/Temporary/LastTest.log")
        echo "round $round, $folder: $status in $((end - start)) s ($totals; processors ${processors:-all}, $loops busy loops, load $(cut -d' ' -f1-3 /proc/loadavg))"
        [ "$status" = passed ] || grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Failed|Timeout|Exception)' "$folder/Testing/under-load.log" || true
    done
    round=$((round + 1))
done
exit $failed
