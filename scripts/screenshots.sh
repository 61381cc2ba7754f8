#!/bin/sh
# Photographs every window the program can reach, under a virtual X server, into docs/.
# Usage: scripts/screenshots.sh [build folder]   (default: build-release; kovalt, kovalt-admin and
# bench_startup are built there if missing)
# The program runs with a throw-away engine configuration and a small catalogue of three films, so the
# statistics window opens too. It shows each window in turn, saves it as a PNG and quits.
set -e
cd "$(dirname "$0")/.."
SRC="$(pwd)"
BUILD="${1:-build-release}"
if [ ! -x "$BUILD/bin/kovalt" ] || [ ! -x "$BUILD/bin/kovalt-admin" ] || [ ! -x "$BUILD/bin/bench_startup" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD" --target kovalt kovalt-admin kovalt-sounds bench_startup -j2
fi
BIN="$(cd "$BUILD/bin" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export KOVALT_ENGINE_CONFIG="$WORK/engine.ini"
mkdir -p "$WORK/catalogue" "$WORK/A"
"$BIN/kovalt-admin" alias KOVALT "$WORK/catalogue" >/dev/null
"$BIN/kovalt-admin" drive A "$WORK/A" >/dev/null
"$BIN/kovalt-admin" create >/dev/null
# bench_startup --fill writes sample films straight into the new catalogue table.
"$BIN/bench_startup" --fill "$WORK/catalogue/Kovalt.DB" 3
# A copy on drive A, so the Save DB prompt shows its note on the copy it would replace.
"$BIN/kovalt-admin" backup >/dev/null
mkdir -p "$SRC/docs"
export KOVALT_SCREENSHOT_DIR="$SRC/docs"
cd "$BIN" # the sounds are found relative to the working directory
if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ./kovalt
else
    QT_QPA_PLATFORM=offscreen ./kovalt
fi
ls "$SRC"/docs/*.png
