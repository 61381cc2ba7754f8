#!/bin/sh
# kovalt-inspect over 1,000 AVI files, whole process, beside ffprobe and mediainfo on the same files
# in the same run; then the whole collection in one call (--each, every file a film of its own)
# beside mediainfo given the same files; then the system calls kovalt-inspect makes per file (strace).
# Then 1,000 MP4 and Matroska films (half each): one kovalt-inspect --each process against mediainfo
# and ffprobe once per file, mediainfo given them all, and the floor: media_floor, one process that
# only opens each file with avformat_open_input and reads its stream parameters. kovalt-inspect reads
# them through its film-reading helper (kovalt-probe) and, for the comparison, in its own process as
# before the helper (KOVALT_PROBE_IN_PROCESS=1); then the first film of a session: kovalt-inspect on
# one film, started afresh each time, through the helper against in-process (the helper's start
# against the FFmpeg module's load).
#   bench/bench_inspect.sh [path/to/kovalt-inspect] [count] [collection|media]
# With "collection" as the third argument only the one-process runs are made (the per-file runs of
# ffprobe and mediainfo take minutes); with "media" only the MP4 and Matroska films are timed.
# Needs ffmpeg (to write the real films that are copied), ffprobe, mediainfo and strace; media_floor
# is built beside kovalt-inspect (cmake --build build --target media_floor).
set -eu
program=${1:-$(dirname "$0")/../build/bin/kovalt-inspect}
count=${2:-1000}
only=${3:-}
floor=$(dirname "$program")/media_floor
for tool in ffmpeg ffprobe mediainfo strace; do
    command -v "$tool" >/dev/null || { echo "bench_inspect: $tool is not installed" >&2; exit 1; }
done
[ -x "$program" ] || { echo "bench_inspect: no kovalt-inspect at $program" >&2; exit 1; }
[ -x "$floor" ] || { echo "bench_inspect: no media_floor at $floor" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
list="$work/list"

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
    done < "$list"
    end=$(now)
    figures "$label" "$start" "$end"
}
# one_process LABEL COMMAND...: COMMAND once, given every file; its seconds are kept in $last.
one_process() {
    label=$1
    shift
    start=$(now)
    # shellcheck disable=SC2046
    "$@" $(cat "$list") > "$work/out" 2>&1 || { echo "bench_inspect: $label failed" >&2; exit 1; }
    end=$(now)
    figures "$label" "$start" "$end"
    last=$(echo "$start $end" | awk '{ print $2 - $1 }')
}

# One real film (XVID video, MP3 audio, 2 s) written by ffmpeg, copied to `count` distinct files.
avi_films() {
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=640x272:rate=25 -f lavfi -i sine -t 2 \
    -c:v mpeg4 -vtag XVID -c:a libmp3lame -b:a 128k "$work/film.avi"
mkdir "$work/files"
i=0
while [ $i -lt "$count" ]; do
    cp "$work/film.avi" "$work/files/film$i.avi"
    i=$((i + 1))
done
list="$work/list"
ls "$work/files"/*.avi > "$list"
cat "$work/files"/*.avi > /dev/null # all in the page cache for every tool alike
}

avi_runs() {
avi_films
echo "== $count AVI files ($(stat -c %s "$work/film.avi") bytes each), $(nproc) CPU(s), $(uname -sr)"
if [ "$only" != collection ]; then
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
}

# The three one-process runs again, alternating, 7 rounds: the least time of each, since other work
# on the machine only ever adds to a run.
helper_against_in_process() {
    best_helper=999
    best_alone=999
    best_floor=999
    round=0
    while [ $round -lt 7 ]; do
        # shellcheck disable=SC2046
        a=$(now); "$program" --each --json $(cat "$list") > /dev/null; b=$(now)
        # shellcheck disable=SC2046
        KOVALT_PROBE_IN_PROCESS=1 "$program" --each --json $(cat "$list") > /dev/null; c=$(now)
        # shellcheck disable=SC2046
        "$floor" $(cat "$list") > /dev/null; d=$(now)
        set -- $(echo "$a $b $c $d $best_helper $best_alone $best_floor" | awk '{
            h = $2 - $1; i = $3 - $2; f = $4 - $3
            printf "%f %f %f", (h < $5 ? h : $5), (i < $6 ? i : $6), (f < $7 ? f : $7) }')
        best_helper=$1
        best_alone=$2
        best_floor=$3
        round=$((round + 1))
    done
    echo "$best_helper $best_alone $best_floor $count" | awk '{
        printf "least of 7: through the helper %.3f ms/file, in-process %.3f ms/file, floor %.3f ms/file\n", 1000 * $1 / $4, 1000 * $2 / $4, 1000 * $3 / $4
        printf "through the helper: %.2f times in-process, %.2f times the floor; in-process: %.2f times the floor\n", $1 / $2, $1 / $3, $2 / $3 }'
}

# first_film FILM: kovalt-inspect FILM 100 times, through the helper and in-process, alternating.
first_film() {
    runs=100
    helper=0
    alone=0
    i=0
    while [ $i -lt $runs ]; do
        a=$(now)
        "$program" "$1" > /dev/null
        b=$(now)
        KOVALT_PROBE_IN_PROCESS=1 "$program" "$1" > /dev/null
        c=$(now)
        helper=$(echo "$helper $a $b" | awk '{ print $1 + $3 - $2 }')
        alone=$(echo "$alone $b $c" | awk '{ print $1 + $3 - $2 }')
        i=$((i + 1))
    done
    echo "$helper $alone $runs" |
        awk '{ printf "first film (kovalt-inspect FILM, %d runs): %.2f ms through the helper, %.2f ms in-process: the helper adds %.2f ms\n", $3, 1000 * $1 / $3, 1000 * $2 / $3, 1000 * ($1 - $2) / $3 }'
}

media_runs() {
# Two real films of 2 s (H.264 640 x 272 at 25 fps, AAC 128 kbit/s): one MP4, one Matroska, each
# copied to half the files. Matroska gives no audio bit rate, so kovalt-inspect sums the AAC packets
# of each Matroska file (see README); the floor reads no packet at all.
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=640x272:rate=25 -f lavfi -i anoisesrc -t 2 \
    -c:v libx264 -pix_fmt yuv420p -c:a aac -b:a 128k "$work/film.mp4"
ffmpeg -loglevel error -y -i "$work/film.mp4" -c copy "$work/film.mkv"
mkdir "$work/media"
i=0
while [ $i -lt "$count" ]; do
    if [ $((i % 2)) -eq 0 ]; then
        cp "$work/film.mp4" "$work/media/film$i.mp4"
    else
        cp "$work/film.mkv" "$work/media/film$i.mkv"
    fi
    i=$((i + 1))
done
list="$work/mlist"
ls "$work/media"/* > "$list"
cat "$work/media"/* > /dev/null

echo "== $count MP4 and Matroska films ($(stat -c %s "$work/film.mp4") and $(stat -c %s "$work/film.mkv") bytes), $(nproc) CPU(s), $(uname -sr)"
if [ "$only" != collection ]; then
    echo "-- one process per file"
    per_file "/bin/true FILE (starting a process)" /bin/true
    per_file "ffprobe -show_streams FILE" ffprobe -v error -show_streams -show_format
    mediainfo_start=$(now)
    per_file "mediainfo FILE" mediainfo
    mediainfo_end=$(now)
fi
echo "-- all files in one process"
one_process "kovalt-inspect --each --json FILE..." "$program" --each --json
each=$last
results=$(grep -c '"video_codec": "H264"' "$work/out")
one_process "  the same in-process (KOVALT_PROBE_IN_PROCESS=1)" env KOVALT_PROBE_IN_PROCESS=1 "$program" --each --json
one_process "media_floor FILE... (avformat_open_input only)" "$floor"
floor_time=$last
helper_against_in_process
first_film "$(head -n 1 "$list")"
one_process "mediainfo FILE..." mediainfo
echo "$each $floor_time $last $results" |
    awk '{ printf "--each: %d results; %.2f times the floor; mediainfo given every file takes %.1f times as long\n", $4, $1 / $2, $3 / $1 }'
if [ "$only" != collection ]; then
    echo "$each $mediainfo_start $mediainfo_end" |
        awk '{ printf "mediainfo once per file takes %.1f times as long as kovalt-inspect --each\n", ($3 - $2) / $1 }'
fi
}

[ "$only" = media ] || avi_runs
media_runs
