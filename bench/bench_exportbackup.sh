#!/bin/sh
# kovalt-admin export - and kovalt-admin backup DIR on a 100,000-film catalogue, each beside SQLite's
# own program doing the same on the same file: `sqlite3 -csv` of the records in title order (letter
# case aside) and `sqlite3 DB '.backup F'`. The two sides alternate, run after run, so whatever else
# the machine does falls on both alike; the figures are the medians of the wall times (and of the
# processor times, user + system). Three settings: as the machine is, both under `taskset -c 0` (one
# processor for both), and with two busy loops beside them on both processors.
#   bench/bench_exportbackup.sh [bin folder] [films] [runs]      (defaults: build/bin, 100000, 7)
# The catalogue is imported once from a CSV written here into $XDG_CACHE_HOME/kovalt-bench/copy-FILMS
# (remove it to make it again). Needs sqlite3 (Debian package sqlite3) and /usr/bin/time.
set -eu
bin=${1:-$(dirname "$0")/../build/bin}
films=${2:-100000}
runs=${3:-7}
admin=$bin/kovalt-admin
for tool in sqlite3 taskset /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "bench_exportbackup: $tool is not installed" >&2; exit 1; }
done
[ -x "$admin" ] || { echo "bench_exportbackup: no kovalt-admin in $bin" >&2; exit 1; }
cache=${XDG_CACHE_HOME:-$HOME/.cache}/kovalt-bench/copy-$films
work=$(mktemp -d)
busy=""
stop_busy() {
    for pid in $busy; do kill "$pid" 2>/dev/null || true; done
    for pid in $busy; do wait "$pid" 2>/dev/null || true; done
    busy=""
}
trap 'stop_busy; rm -rf "$work"' EXIT
export KOVALT_ENGINE_CONFIG="$cache/engine.ini" XDG_DATA_HOME="$cache/data"
db=$cache/cat/Kovalt.DB

# Films with every field filled the way a scan and the editor fill them: a plot of a few hundred
# characters, a cover path, a tenth of the titles with a comma or quotes (quoted in the CSV), a tenth
# with accented letters; written in no particular order.
catalogue() {
    [ -f "$cache/.complete" ] && return 0
    rm -rf "$cache"
    mkdir -p "$cache/cat" "$cache/floppy"
    "$admin" alias KOVALT "$cache/cat" > /dev/null
    "$admin" create > /dev/null
    awk -v n="$films" 'BEGIN {
        srand(42)
        print "Title,Kind,Lenght,Filesize,Actors,Rate,Ncd,Vcodec,Videoformat,Acodec,Saw,Trama,Cover,Id"
        plot = "A retired engineer finds an old reel in the attic; the film on it shows a street that was never built, and people he knows walking down it."
        for (i = 0; i < n; i++) {
            k = (i * 7919) % n
            title = "Film " k " of the night"
            if (k % 10 == 3) title = "\"Film " k ", part two\""
            if (k % 10 == 7) title = "Film " k " \303\251t\303\251 \303\240 Z\303\274rich"
            printf "%s,Drama,01:4%d:00,%d.%d,Actor %d,Good,%d,XVID,640x272,MP3,%s,\"%s %d\",/covers/film%d.jpg,%d\r\n",
                title, k % 10, 700 + k % 700, k % 10, k % 997, 1 + k % 2, (k % 3 ? "true" : "false"), plot, k, k, k
        }
    }' > "$work/films.csv"
    "$admin" import "$work/films.csv" > /dev/null
    touch "$cache/.complete"
}

now() { date +%s.%N; }
# timed FILE COMMAND...: appends "wall processor" (seconds) of one run to FILE.
timed() {
    out=$1
    shift
    start=$(now)
    /usr/bin/time -f '%U %S' -o "$work/cpu" "$@" > /dev/null
    end=$(now)
    echo "$start $end $(tail -n 1 "$work/cpu")" | awk '{ printf "%.4f %.4f\n", $2 - $1, $3 + $4 }' >> "$out"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# compare LABEL OURS ANCHOR: the medians and their ratio.
compare() {
    ow=$(cut -d' ' -f1 "$2" | median)
    oc=$(cut -d' ' -f2 "$2" | median)
    aw=$(cut -d' ' -f1 "$3" | median)
    ac=$(cut -d' ' -f2 "$3" | median)
    echo "$1 $ow $oc $aw $ac" | awk '{
        printf "  %-8s kovalt-admin %7.3f s (cpu %6.3f s)   sqlite3 %7.3f s (cpu %6.3f s)   ratio %5.2f (cpu %5.2f)\n",
            $1, $2, $3, $4, $5, $2 / $4, $3 / $5 }'
}

# series SETTING [PREFIX...]: both comparisons, `runs` rounds, the sides alternating.
series() {
    setting=$1
    shift
    rm -f "$work"/*.t
    echo "-- $setting: $(uptime)"
    r=0
    while [ $r -lt "$runs" ]; do
        timed "$work/export.t" "$@" "$admin" export -
        timed "$work/sqlcsv.t" "$@" sqlite3 -csv "$db" "SELECT * FROM records ORDER BY Title COLLATE NOCASE, rowid"
        rm -f "$cache/floppy/Kovalt.DB" "$work/anchor.db"
        timed "$work/backup.t" "$@" "$admin" backup "$cache/floppy"
        timed "$work/sqlbackup.t" "$@" sqlite3 "$db" ".backup '$work/anchor.db'"
        r=$((r + 1))
    done
    compare export "$work/export.t" "$work/sqlcsv.t"
    compare backup "$work/backup.t" "$work/sqlbackup.t"
    echo "   after: $(uptime)"
}

catalogue
echo "== $films films ($(stat -c %s "$db") bytes), $(nproc) CPU(s), $(uname -sr), median of $runs runs each"
# Both read from the page cache.
cat "$db" > /dev/null
series "as the machine is"
series "one processor for both (taskset -c 0)" taskset -c 0
taskset -c 0,1 sh -c 'while :; do :; done' &
busy="$!"
taskset -c 0,1 sh -c 'while :; do :; done' &
busy="$busy $!"
series "two busy loops beside them"
stop_busy
