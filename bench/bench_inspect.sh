#!/bin/sh
# kovalt-inspect over 1,000 AVI files, whole process, beside ffprobe and mediainfo on the same files
# in the same run; then the whole collection in one call (--each, every file a film of its own)
# beside mediainfo given the same files; then the system calls kovalt-inspect makes per file (strace).
#   bench/bench_inspect.sh [path/to/kovalt-inspect] [count] [collection]
# With "collection" as the third argument only the one-process runs are made (the per-file runs of
# ffprobe and mediainfo take minutes).
# Needs ffmpeg (to write the one real file that is copied), ffprobe, mediainfo and strace.
set -eu
program=${1:-$(dirname "$0")/../build/bin/kovalt-inspect}
count=${2:-1000}
only_collection=${3:-}
for tool in ffmpeg ffprobe mediainfo strace; do
    command -v "$tool" >/dev/null || { echo "bench_inspect: $tool is not installed" >&2; exit 1; }
done
[ -x "$program" ] || { echo "bench_inspect: no kovalt-inspect at $program" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One real film (XVID video, MP3 audio, 2 s) written by ffmpeg, copied to `count` distinct files.
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=640x272:rate=25 -f lavfi -i sine -t 2 \
    -c:v mpeg4 -vtag XVID -c:a libmp3lame -b:a 128k "$work/film.avi"
mkdir "$work/files"
i=0
while [ $i -lt "$count" ]; do
    cp "$work/film.avi" "$work/files/film$i.avi"
    i=$((i + 1))
done
ls "$work/files"/*.avi > "$work/list"
cat "$work/files"/*.avi > /dev/null # all in the page cache for every tool alike

now() { date +%s.%N; }
figures() {
    awk -v label="$1" -v start="$2" -v end="$3" -v n="$count" 'BEGIN {
        t = end - start
        printf "%-44s %8.3f s  %9.3f ms/file  %8.0f files/s\n", label, t, 1000 * t / n, n / t }'
}
# per_file LABEL COMMAND...: COMMAND once per file, a whole process each.
per_file() {
    label=$1
    shift
    start=$(now)
    while read -r f; do
        "$@" "$f" > /dev/null 2>&1 || { echo "bench_inspect: $label failed on $f" >&2; exit 1; }
    done < "$work/list"
    end=$(now)
    figures "$label" "$start" "$end"
}
# one_process LABEL COMMAND...: COMMAND once, given every file; its seconds are kept in $last.
one_process() {
    label=$1
    shift
    start=$(now)
    # shellcheck disable=SC2046
    "$@" $(cat "$work/list") > "$work/out" 2>&1 || { echo "bench_inspect: $label failed" >&2; exit 1; }
    end=$(now)
    figures "$label" "$start" "$end"
    last=$(echo "$start $end" | awk '{ print $2 - $1 }')
}

echo "== $count AVI files ($(stat -c %s "$work/film.avi") bytes each), $(nproc) CPU(s), $(uname -sr)"
if [ "$only_collection" != collection ]; then
    echo "-- one process per file"
    per_file "/bin/true FILE (starting a process)" /bin/true
    per_file "kovalt-inspect FILE" "$program"
    per_file "ffprobe -show_streams FILE" ffprobe -v error -show_streams -show_format
    per_file "mediainfo FILE" mediainfo
fi
echo "-- all files in one process"
one_process "kovalt-inspect FILE... (parts of one film)" "$program"
one_process "kovalt-inspect --each --json FILE..." "$program" --each --json
each=$last
results=$(wc -l < "$work/out")
one_process "mediainfo FILE..." mediainfo
echo "$each $last $results" |
    awk '{ printf "--each: %d results; mediainfo takes %.1f times as long\n", $3, $2 / $1 }'

echo "-- system calls of kovalt-inspect"
first=$(head -n 1 "$work/list")
strace -f -c -o "$work/one" "$program" "$first" > /dev/null
# shellcheck disable=SC2046
strace -f -c -o "$work/all" "$program" $(cat "$work/list") > /dev/null
total() { awk '$NF == "total" { print $(NF-2) }' "$1"; }
echo "$(total "$work/one") $(total "$work/all") $count" |
    awk '{ printf "one file: %d calls in all; %d files: %d; per further file: %.2f\n", $1, $3, $2, ($2 - $1) / ($3 - 1) }'
echo "calls on the film's file (one file):"
strace -e trace=%file,%desc -o "$work/trace" "$program" "$first" > /dev/null
awk -v f="$first" 'index($0, f) && /^openat/ { on = 1 } on { print } on && /^close\(/ { exit }' "$work/trace" |
    sed "s|$work/files/||"
