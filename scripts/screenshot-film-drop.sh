#!/bin/sh
# Photographs the title entry window under a virtual X server after films are dropped on it:
#   docs/title-entry-mkv.png        a Matroska film (H.264, AAC) dropped
#   docs/title-entry-mp4-parts.png  a film in two MP4 parts (HEVC, AC-3) dropped one after the other
# Usage: scripts/screenshot-film-drop.sh [build folder]   (default: build; film_drop_shot is built there)
set -e
cd "$(dirname "$0")/.."
SRC="$(pwd)"
BUILD="${1:-build}"
cmake --build "$BUILD" --target film_drop_shot kovalt_media_ffmpeg -j2 >/dev/null
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
. "$SRC/scripts/screenshot-films.sh"
film "$WORK/The Third Man.mkv" 65 720x304 24000/1001 libx264 aac 128k
film "$WORK/Ran CD1.mp4" 40 640x272 25 libx265 ac3 192k
film "$WORK/Ran CD2.mp4" 35 640x272 25 libx265 ac3 192k
cd "$BUILD/bin" # the program's folder: pick lists and the FFmpeg module
xvfb-run -a -s "-screen 0 1280x1024x24" ./film_drop_shot "$SRC/docs/title-entry-mkv.png" "$WORK/The Third Man.mkv"
xvfb-run -a -s "-screen 0 1280x1024x24" ./film_drop_shot "$SRC/docs/title-entry-mp4-parts.png" \
    "$WORK/Ran CD1.mp4" "$WORK/Ran CD2.mp4"
