#!/bin/sh
# The whole-folder scan: kovalt-admin scan over 1,000 films (half MKV, half MP4; a tenth with an NFO,
# a tenth in two parts) into an empty catalogue, against one kovalt-inspect --each over the same
# files; then the same tree of 10,000 films, with the peak resident memory of each run
# (/usr/bin/time -v) to show it stays flat.
#   bench/bench_scan.sh [bin folder] [count]      (defaults: build/bin, 1000)
# The films are two tiny ffmpeg films copied under release names, made once into
# $XDG_CACHE_HOME/kovalt-bench/scan-COUNT (remove it to make them again).
set -eu
bin=${1:-$(dirname "$0")/../build/bin}
count=${2:-1000}
admin=$bin/kovalt-admin
inspect=$bin/kovalt-inspect
for tool in ffmpeg /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "bench_scan: $tool is not installed" >&2; exit 1; }
done
[ -x "$admin" ] && [ -x "$inspect" ] || { echo "bench_scan: no kovalt-admin / kovalt-inspect in $bin" >&2; exit 1; }
cache=${XDG_CACHE_HOME:-$HOME/.cache}/kovalt-bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }

# tree N: N films under $cache/scan-N, made once.
tree() {
    n=$1
    dir=$cache/scan-$n
    [ -f "$dir/.complete" ] && return 0
    rm -rf "$dir"
    mkdir -p "$dir/films"
    ffmpeg -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i anoisesrc -t 1 \
        -c:v libx264 -pix_fmt yuv420p -c:a aac -b:a 64k "$dir/film.mp4"
    ffmpeg -loglevel error -y -i "$dir/film.mp4" -c copy "$dir/film.mkv"
    i=0
    while [ $i -lt "$n" ]; do
        ext=mp4
        [ $((i % 2)) -eq 1 ] && ext=mkv
        folder="$dir/films/Film.$i.2001"   # no blanks: the file list is passed as words
        name="Film.$i.2001.720p.BluRay.x264-GRP"
        mkdir -p "$folder"
        if [ $((i % 10)) -eq 3 ]; then
            cp "$dir/film.$ext" "$folder/$name.cd1.$ext"
            cp "$dir/film.$ext" "$folder/$name.cd2.$ext"
        else
            cp "$dir/film.$ext" "$folder/$name.$ext"
        fi
        if [ $((i % 10)) -eq 7 ]; then
            printf '<movie><title>Film %d from its NFO</title><genre>Drama</genre><actor><name>Actor %d</name></actor><plot>Plot %d.</plot><playcount>1</playcount></movie>\n' \
                "$i" "$i" "$i" > "$folder/$name.nfo"
        fi
        i=$((i + 1))
    done
    touch "$dir/.complete"
}

# A fresh engine configuration and empty catalogue.
catalogue() {
    rm -rf "$work/cat" "$work/data"
    mkdir -p "$work/cat"
    export KOVALT_ENGINE_CONFIG="$work/engine.ini" XDG_DATA_HOME="$work/data"
    "$admin" alias KOVALT "$work/cat" > /dev/null
    "$admin" create > /dev/null
}

# timed LABEL FILMS COMMAND...: the command's seconds in $last and its peak RSS (KB) in $rss.
timed() {
    label=$1
    films=$2
    shift 2
    start=$(now)
    /usr/bin/time -v -o "$work/time" "$@" > "$work/out" 2>"$work/err" || { echo "bench_scan: $label failed" >&2; cat "$work/err" >&2; exit 1; }
    end=$(now)
    last=$(echo "$start $end" | awk '{ print $2 - $1 }')
    rss=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$work/time")
    awk -v label="$label" -v t="$last" -v n="$films" -v rss="$rss" 'BEGIN {
        printf "%-44s %8.3f s  %7.3f ms/film  peak RSS %6.1f MB\n", label, t, 1000 * t / n, rss / 1024 }'
}

run() {
    n=$1
    tree "$n"
    dir=$cache/scan-$n/films
    find "$dir" -type f \( -name '*.mkv' -o -name '*.mp4' \) | sort > "$work/list"
    files=$(wc -l < "$work/list")
    # Both read from the page cache.
    xargs cat < "$work/list" > /dev/null
    echo "== $n films ($files files, a tenth in two parts, a tenth with an NFO), $(nproc) CPU(s), $(uname -sr)"
    catalogue
    timed "kovalt-admin scan --disc BENCH (insert)" "$n" "$admin" scan --disc BENCH "$dir"
    scan=$last
    summary=$(tail -n 1 "$work/out")
    catalogue
    timed "kovalt-admin scan --dry-run" "$n" "$admin" scan --dry-run "$dir"
    dry=$last
    # shellcheck disable=SC2046
    timed "kovalt-inspect --each --json FILE..." "$n" "$inspect" --each --json $(cat "$work/list")
    each=$last
    echo "$summary"
    echo "$scan $dry $each" | awk '{ printf "scan and insert: %.2f times kovalt-inspect --each; dry run: %.2f times\n", $1 / $3, $2 / $3 }'
}

run "$count"
[ "$count" -lt 10000 ] && run 10000
exit 0
