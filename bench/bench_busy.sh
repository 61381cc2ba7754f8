#!/bin/sh
# Film reading on a busy two-core machine: each pair of commands below run turn about in one run, so
# whatever else the machine does weighs on both alike, under three conditions: idle, everything on
# one processor (taskset -c 0), and two busy loops beside them (scripts/busy-loops.sh).
#   - kovalt-inspect --each over 1,000 MP4 and Matroska films through its film-reading helper,
#     against the same in its own process (KOVALT_PROBE_IN_PROCESS=1)
#   - the same kovalt-inspect --each against mediainfo given the same 1,000 files
#   - kovalt-admin scan --dry-run of a tree of 1,000 films against kovalt-inspect --each given the
#     tree's film files, in wall time and in processor time (user + system)
# Medians of ROUNDS turns (default 5).
#   bench/bench_busy.sh [bin folder] [rounds] [idle|one|loops ...]
# Needs ffmpeg, mediainfo and /usr/bin/time (package time).
set -eu
bin=${1:-$(dirname "$0")/../build/bin}
rounds=${2:-5}
[ $# -gt 2 ] && shift 2 || set --
conditions=${*:-idle one loops}
here=$(cd "$(dirname "$0")/.." && pwd)
inspect=$bin/kovalt-inspect
admin=$bin/kovalt-admin
for tool in ffmpeg mediainfo /usr/bin/time taskset; do
    command -v "$tool" >/dev/null || { echo "bench_busy: $tool is not installed" >&2; exit 1; }
done
[ -x "$inspect" ] && [ -x "$admin" ] || { echo "bench_busy: no kovalt-inspect / kovalt-admin in $bin" >&2; exit 1; }
work=$(mktemp -d)
busy=""
trap 'kill $busy 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM

# 1,000 films of 2 s, half MP4 and half Matroska (as bench_inspect.sh makes them).
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=640x272:rate=25 -f lavfi -i anoisesrc -t 2 \
    -c:v libx264 -pix_fmt yuv420p -c:a aac -b:a 128k "$work/film.mp4"
ffmpeg -loglevel error -y -i "$work/film.mp4" -c copy "$work/film.mkv"
mkdir "$work/media" "$work/tree"
i=0
while [ $i -lt 1000 ]; do
    ext=mp4
    [ $((i % 2)) -eq 1 ] && ext=mkv
    cp "$work/film.$ext" "$work/media/film$i.$ext"
    # The scan's tree: a folder per film under a release name, a tenth in two parts.
    folder="$work/tree/Film.$i.2001"
    mkdir "$folder"
    if [ $((i % 10)) -eq 3 ]; then
        cp "$work/film.$ext" "$folder/Film.$i.2001.720p.BluRay.x264-GRP.cd1.$ext"
        cp "$work/film.$ext" "$folder/Film.$i.2001.720p.BluRay.x264-GRP.cd2.$ext"
    else
        cp "$work/film.$ext" "$folder/Film.$i.2001.720p.BluRay.x264-GRP.$ext"
    fi
    i=$((i + 1))
done
ls "$work/media"/* > "$work/media.list"
find "$work/tree" -type f | sort > "$work/tree.list"
cat "$work/media"/* "$work/tree"/*/* > /dev/null # every side reads from the page cache

export KOVALT_ENGINE_CONFIG="$work/engine.ini" XDG_DATA_HOME="$work/data"
mkdir -p "$work/cat"
"$admin" alias KOVALT "$work/cat" > /dev/null
"$admin" create > /dev/null

# measure NAME COMMAND...: appends "wall processor" seconds of one run to $work/NAME.
measure() {
    name=$1
    shift
    /usr/bin/time -f '%e %U %S' -o "$work/t" "$@" > /dev/null 2> "$work/err" ||
        { echo "bench_busy: $name failed" >&2; cat "$work/err" >&2; exit 1; }
    awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$work/t" >> "$work/$name"
}
median() { # median of column $2 of file $1
    sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for condition in $conditions; do
    prefix=""
    case "$condition" in
        idle) ;;
        one) prefix="taskset -c 0" ;;
        loops) busy=$("$here/scripts/busy-loops.sh" 2 "" $$) ;;
        *) echo "bench_busy: unknown condition $condition" >&2; exit 2 ;;
    esac
    rm -f "$work/helper" "$work/alone" "$work/mediainfo" "$work/scan" "$work/each"
    r=0
    while [ $r -lt "$rounds" ]; do
        # shellcheck disable=SC2046,SC2086
        measure helper $prefix "$inspect" --each --json $(cat "$work/media.list")
        # shellcheck disable=SC2046,SC2086
        measure alone $prefix env KOVALT_PROBE_IN_PROCESS=1 "$inspect" --each --json $(cat "$work/media.list")
        # shellcheck disable=SC2046,SC2086
        measure mediainfo $prefix mediainfo $(cat "$work/media.list")
        # shellcheck disable=SC2086
        measure scan $prefix "$admin" scan --dry-run "$work/tree"
        # shellcheck disable=SC2046,SC2086
        measure each $prefix "$inspect" --each --json $(cat "$work/tree.list")
        r=$((r + 1))
    done
    kill $busy 2>/dev/null || true
    busy=""
    h=$(median "$work/helper" 1); a=$(median "$work/alone" 1); m=$(median "$work/mediainfo" 1)
    s=$(median "$work/scan" 1); e=$(median "$work/each" 1)
    sc=$(median "$work/scan" 2); ec=$(median "$work/each" 2)
    echo "== $condition ($rounds rounds, medians; load $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) processors)"
    echo "$h $a $m $s $e $sc $ec" | awk '{
        printf "  inspect --each through the helper %.3f s, in-process %.3f s: %.2fx (goal <= 1.2x)\n", $1, $2, $1 / $2
        printf "  mediainfo over the same files %.3f s: the helper %.1fx faster (goal >= 20x)\n", $3, $3 / $1
        printf "  scan --dry-run %.3f s wall %.3f s processor; inspect --each %.3f s wall %.3f s processor: %.2fx wall, %.2fx processor (goal <= 1.3x)\n", $4, $6, $5, $7, $4 / $5, $6 / $7 }'
done
