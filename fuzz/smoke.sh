#!/bin/sh
# Builds every fuzz target and runs each on its seed corpus for FUZZ_SECONDS (30) seconds. Fails on
# the first crash, hang or sanitizer report; the input that caused it is left in the work folder.
# New inputs found go to a scratch folder, so the checked-in corpora stay as they are.
#   fuzz/smoke.sh [outdir]        (outdir defaults to build-fuzz/)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${1:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-30}
"$here/build.sh" "$out" >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/kovalt-fuzz.XXXXXX")
status=0
for target in "$out"/*_fuzz; do
    name=$(basename "$target" _fuzz)
    mkdir -p "$work/$name"
    corpus="$here/corpus/$name"
    [ -d "$here/${name}_corpus" ] && corpus="$here/${name}_corpus"
    # -max_len leaves room for inputs past the AVI header block and for a few table pages.
    if "$target" -max_total_time="$seconds" -max_len=40000 -timeout=25 -rss_limit_mb=2048 \
        -artifact_prefix="$work/$name/" "$work/$name" "$corpus" >"$work/$name.log" 2>&1; then
        runs=$(grep -o 'Done [0-9]* runs' "$work/$name.log" | tail -1)
        echo "fuzz $name: ${runs:-done}, no crash in ${seconds} s"
    else
        echo "fuzz $name: FAILED (log and input in $work/$name)" >&2
        tail -40 "$work/$name.log" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && rm -rf "$work"
exit "$status"
