#!/bin/sh
# Kill trials (not part of CI): kills an operation on a full catalogue with SIGKILL at a random
# moment, again and again, and counts what a kill left behind.
#   scripts/kill-trials.sh [trials] [records] [exchange trials] [scan trials]   defaults: 100, 50000, 30, 30
# Needs the build folder's bench_killtrial and kovalt-admin (BUILD=build by default). Each trial runs
# one of posts, restore, backup, import and empty, in turn, killed after a random share of the time
# the same operation takes when it is not killed. After each kill:
#   - the integrity check of the catalogue (which rolls back what the killed writer left unfinished),
#   - a count of half-written records (fields of one post found apart),
#   - after a killed backup, the copy on A: (the previous one or the new one) checked whole,
#   - a count of leftover files: anything in the catalogue folder but the two tables, anything on A:
#     but the copy, once the next backup has cleared what killed backups left there.
# Then the exchange trials: `kovalt-admin exchange` against a friend's copy holding 500 titles the
# catalogue lacks (and what the posts above added), killed the same way; after each kill the exchange
# list must still hold every wanted title (as many as the unkilled exchange gave), and once
# `kovalt-admin check` has run no scratch file of the killed exchange may stay.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
trials=${1:-100}
records=${2:-50000}
exchange_trials=${3:-30}
worker=$build/bin/bench_killtrial
admin=$build/bin/kovalt-admin
[ -x "$worker" ] && [ -x "$admin" ] || { echo "build bench_killtrial and kovalt-admin first" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kovalt-kill.XXXXXX")
trap 'rm -rf "$work"' EXIT
export KOVALT_ENGINE_CONFIG="$work/engine.ini"
mkdir -p "$work/catalogue" "$work/A" "$work/reference"
"$admin" alias KOVALT "$work/catalogue" >/dev/null
"$admin" drive A "$work/A" >/dev/null
"$admin" create >/dev/null
"$worker" fill "$records"
"$worker" backup
cp "$work/A/Kovalt.DB" "$work/reference/Kovalt.DB"
csv=""
if "$admin" export "$work/export.csv" >/dev/null 2>&1; then
    csv="$work/export.csv"
fi

# True when the copy on A: passes the integrity check and holds the record count it keeps.
copy_whole() {
    python3 -c 'import sqlite3,sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
ok = db.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
kept = db.execute("SELECT value FROM kovalt_meta WHERE key = ?", ("records",)).fetchone()[0]
sys.exit(0 if ok and int(kept) == db.execute("SELECT count(*) FROM records").fetchone()[0] else 1)' \
        "$work/A/Kovalt.DB"
}

# Milliseconds since the epoch.
now_ms() { date +%s%3N; }

# kill_at_random FULL_MS COMMAND...: runs the command in the background and kills it with SIGKILL
# after a random share of FULL_MS (seeded by the trial number $i), counting it as killed or finished.
kill_at_random() {
    _delay=$(awk -v seed="$$$i" -v full="$1" 'BEGIN{srand(seed); printf "%.3f", rand() * full / 1000}')
    shift
    "$@" >/dev/null 2>&1 &
    _pid=$!
    sleep "$_delay"
    if kill -9 "$_pid" 2>/dev/null; then killed=$((killed + 1)); else finished=$((finished + 1)); fi
    wait "$_pid" 2>/dev/null || true
}

# The command line of one operation.
operation() {
    case $1 in
    posts) echo "$worker posts 400" ;;
    restore) echo "$worker restore" ;;
    backup) echo "$worker backup" ;;
    import) if [ -n "$csv" ]; then echo "$admin import --update $csv"; else echo "$worker restore $work/reference"; fi ;;
    empty) echo "$worker empty" ;;
    esac
}

# Brings the catalogue back to the reference records when an operation emptied it.
refill() {
    count=$("$worker" verify | awk '/^records/{print $2}')
    if [ "${count:-0}" -lt "$records" ]; then
        "$worker" restore "$work/reference" >/dev/null
    fi
}

# How long each operation takes unkilled, on the full catalogue.
durations=""
for op in posts restore backup import empty; do
    start=$(now_ms)
    # shellcheck disable=SC2046
    $(operation "$op") >/dev/null 2>&1 || true
    durations="$durations $op=$(($(now_ms) - start))"
    refill
done
echo "unkilled durations (ms):$durations"

integrity=0 half=0 leftover=0 killed=0 finished=0 partials=0 damaged=0
i=0
while [ "$i" -lt "$trials" ]; do
    op=$(echo "posts restore backup import empty" | cut -d' ' -f$((i % 5 + 1)))
    full=$(echo "$durations" | tr ' ' '\n' | awk -F= -v op="$op" '$1 == op {print $2}')
    # shellcheck disable=SC2046
    kill_at_random "$full" $(operation "$op")

    result=$("$worker" verify || true)
    case $result in
    records*) half=$((half + $(echo "$result" | awk '{print $4}'))) ;;
    *) integrity=$((integrity + 1)); echo "trial $i ($op): $result" >&2 ;;
    esac
    extra=$(ls -A "$work/catalogue" | grep -v -x -e Kovalt.DB -e Exchange.DB | wc -l)
    if [ "$extra" -ne 0 ]; then
        echo "trial $i ($op): left in the catalogue folder: $(ls -A "$work/catalogue" | tr '\n' ' ')" >&2
    fi
    leftover=$((leftover + extra))
    # A killed backup leaves the previous copy whole: it passes SQLite's integrity check and holds
    # the record count it keeps (the copy has no index, so no collation is needed to read it).
    if [ "$op" = backup ] && ! copy_whole; then
        damaged=$((damaged + 1)); echo "trial $i ($op): the copy on A: is damaged" >&2
    fi
    if ls -A "$work/A" | grep -q '\.partial'; then
        partials=$((partials + 1))
    fi
    refill
    i=$((i + 1))
done

# A backup clears the partial files killed backups left on A:.
"$worker" backup
extra=$(ls -A "$work/A" | grep -v -x Kovalt.DB | wc -l)
leftover=$((leftover + extra))
echo "trials $trials on $records records: killed $killed, finished before the kill $finished"
echo "integrity failures $integrity, half-written records $half, leftover files $leftover, damaged copies on A: $damaged"
echo "(partial files of killed backups stood on A: after $partials of the trials, until the backup above removed them)"

# The exchange trials. The friend's copy is the catalogue plus 500 titles it lacks.
wanted=500
friend="$work/friend"
mkdir -p "$friend"
i=0
{
    head -n 1 "$csv"
    while [ "$i" -lt "$wanted" ]; do echo "WANTED $i,,,,,,,,,,,,,"; i=$((i + 1)); done
} > "$work/wanted.csv"
"$admin" import "$work/wanted.csv" >/dev/null
"$admin" backup "$friend" >/dev/null
"$admin" erase --yes >/dev/null
"$worker" restore "$work/reference" >/dev/null
# Rows of the exchange table (its indexes' order is not needed to count them).
list_count() {
    python3 -c 'import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute("SELECT count(*) FROM records").fetchone()[0])' \
        "$work/catalogue/Exchange.DB"
}
start=$(now_ms)
"$admin" exchange "$friend" >/dev/null
full=$(($(now_ms) - start))
# The friend's copy also holds what the posts above added to the catalogue: the unkilled exchange
# gives the count every killed one must keep.
wanted=$(list_count)
echo "unkilled exchange (ms): $full, wanted titles $wanted"

emptied=0 wrong=0 scratch=0 killed=0 finished=0
i=0
while [ "$i" -lt "$exchange_trials" ]; do
    kill_at_random "$full" "$admin" exchange "$friend"
    "$admin" check >/dev/null 2>&1 || { wrong=$((wrong + 1)); echo "exchange trial $i: check failed" >&2; }
    count=$(list_count)
    if [ "$count" -eq 0 ]; then
        emptied=$((emptied + 1))
    elif [ "$count" -ne "$wanted" ]; then
        wrong=$((wrong + 1)); echo "exchange trial $i: $count wanted titles" >&2
    fi
    extra=$(ls -A "$work/catalogue" | grep -v -x -e Kovalt.DB -e Exchange.DB | wc -l)
    if [ "$extra" -ne 0 ]; then
        echo "exchange trial $i: left in the catalogue folder: $(ls -A "$work/catalogue" | tr '\n' ' ')" >&2
    fi
    scratch=$((scratch + extra))
    i=$((i + 1))
done
echo "exchange trials $exchange_trials: killed $killed, finished before the kill $finished"
echo "emptied lists $emptied, other wrong counts or failed checks $wrong, leftover files $scratch"

# The scan trials: `kovalt-admin scan` of a folder of 200 films, each carrying a cover picture,
# inserting them into the full catalogue, killed the same way. The insert is one transaction: after
# each kill (and the check that settles what a killed scan staged) the catalogue holds either none of
# the films or all of them, passes its check, nothing is left beside it, and the covers folder holds
# exactly the covers the records name: no stray cover, no staged or half-written picture.
scan_trials=${4:-30}
films=200
if command -v ffmpeg >/dev/null; then
    mkdir -p "$work/scan"
    ffmpeg -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=25 -frames:v 1 "$work/cover.jpg"
    ffmpeg -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=25 -t 1 -c:v libx264 -pix_fmt yuv420p \
        -attach "$work/cover.jpg" -metadata:s:t:0 mimetype=image/jpeg "$work/film.mkv"
    export XDG_DATA_HOME="$work/data"
    covers="$work/data/kovalt/covers"
    i=0
    while [ "$i" -lt "$films" ]; do cp "$work/film.mkv" "$work/scan/Scanned.Film.$i.2001.x264.mkv"; i=$((i + 1)); done
    cp "$work/catalogue/Kovalt.DB" "$work/before-scan.DB"
    before=$("$worker" verify | awk '/^records/{print $2}')
    start=$(now_ms)
    "$admin" scan --disc KILL "$work/scan" >/dev/null
    full=$(($(now_ms) - start))
    rm -rf "$covers"
    echo "unkilled scan of $films films (ms): $full"
    # Files of the covers folder no record of the catalogue names (staged and partial files included).
    stray_covers() {
        python3 -c 'import os,sqlite3,sys
named = {r[0] for r in sqlite3.connect(sys.argv[1]).execute("SELECT Cover FROM records WHERE Cover IS NOT NULL")}
folder = sys.argv[2]
files = os.listdir(folder) if os.path.isdir(folder) else []
print(sum(1 for f in files if os.path.join(folder, f) not in named))' "$work/catalogue/Kovalt.DB" "$covers"
    }
    partial=0 wrong=0 leftover=0 killed=0 finished=0 complete=0 strays=0
    i=0
    while [ "$i" -lt "$scan_trials" ]; do
        cp "$work/before-scan.DB" "$work/catalogue/Kovalt.DB"
        rm -rf "$covers"
        kill_at_random "$full" "$admin" scan --disc KILL "$work/scan"
        "$admin" check >/dev/null 2>&1 || { wrong=$((wrong + 1)); echo "scan trial $i: check failed" >&2; }
        count=$("$worker" verify | awk '/^records/{print $2}')
        [ "$count" -eq $((before + films)) ] && complete=$((complete + 1))
        if [ "$count" -ne "$before" ] && [ "$count" -ne $((before + films)) ]; then
            partial=$((partial + 1)); echo "scan trial $i: $((count - before)) of $films films in" >&2
        fi
        extra=$(ls -A "$work/catalogue" | grep -v -x -e Kovalt.DB -e Exchange.DB | wc -l)
        leftover=$((leftover + extra))
        stray=$(stray_covers)
        [ "$stray" -ne 0 ] && echo "scan trial $i: $stray stray files in the covers folder: $(ls -A "$covers" | head -5 | tr '\n' ' ')" >&2
        strays=$((strays + stray))
        i=$((i + 1))
    done
    echo "scan trials $scan_trials: killed $killed, finished before the kill $finished"
    echo "scans whose films were all in $complete, partly inserted scans $partial, failed checks $wrong, leftover files $leftover, stray files in the covers folder $strays"
fi
