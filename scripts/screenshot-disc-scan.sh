#!/bin/sh
# Photographs the "Catalogue a disc" window under a virtual X server, after a folder of mixed films
# (release names, a film in two parts, one named by its NFO, one already in the catalogue, a sample,
# a trailer, a featurette beside a film with its NFO, an episode, an extra, a film in CD1/CD2
# subfolders) was dropped on the title entry, on a 1920x1080 screen (the window at its first size):
#   docs/catalogue-disc.png              the scan ended, the disc identifier typed
#   docs/catalogue-disc-inserted.png     after "Insert ticked", with the summary
#   docs/catalogue-disc-it.png, docs/catalogue-disc-inserted-it.png   the same in Italian
# Usage: scripts/screenshot-disc-scan.sh [build folder]   (default: build; disc_scan_shot is built there)
set -e
cd "$(dirname "$0")/.."
SRC="$(pwd)"
BUILD="${1:-build}"
cmake --build "$BUILD" --target disc_scan_shot kovalt_media_ffmpeg -j2 >/dev/null
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
. "$SRC/scripts/screenshot-films.sh"
DISC="$WORK/DVD042"
film "$DISC/The.Matrix.1999.1080p.BluRay.x264-GRP.mkv" 12 720x304 24000/1001 libx264 aac 128k
film "$DISC/Seven.Samurai.1954.720p.BRRip.x265.AC3-ITA.mp4" 9 640x272 25 libx265 ac3 192k
film "$DISC/Ran/Ran CD1.mp4" 8 640x272 25 libx265 ac3 192k
film "$DISC/Ran/Ran CD2.mp4" 7 640x272 25 libx265 ac3 192k
film "$DISC/Heat/movie.mkv" 10 720x304 24000/1001 libx264 aac 160k
cat > "$DISC/Heat/movie.nfo" <<'NFO'
<?xml version="1.0" encoding="UTF-8"?>
<movie><title>Heat</title><genre>Crime</genre><actor><name>Al Pacino</name></actor>
<plot>A heist crew and the detective who hunts them.</plot><playcount>1</playcount></movie>
NFO
ffmpeg -loglevel error -y -f lavfi -i "testsrc=size=200x300" -frames:v 1 "$DISC/Heat/poster.jpg"
film "$DISC/12.Angry.Men.1957.DVDRip.XviD.webm" 6 480x360 25 libvpx-vp9 libopus 96k
film "$DISC/Casablanca (1942) [Remastered].mkv" 6 640x480 25 libx264 aac 128k
film "$DISC/The.Matrix.1999-sample.mkv" 2 320x240 25 libx264 aac 64k
film "$DISC/The.Matrix.1999-trailer.mkv" 2 320x240 25 libx264 aac 64k
film "$DISC/Extras/Making the Matrix.mkv" 2 320x240 25 libx264 aac 64k
film "$DISC/Lost.S01E02.720p.HDTV.x264.mkv" 2 320x240 25 libx264 aac 64k
film "$DISC/Heat/Heat (1995)-featurette.mkv" 2 320x240 25 libx264 aac 64k
film "$DISC/Trois Couleurs Bleu (1993)/CD1/Trois.Couleurs.Bleu.1993.cd1.mkv" 5 640x272 25 libx264 aac 128k
film "$DISC/Trois Couleurs Bleu (1993)/CD2/Trois.Couleurs.Bleu.1993.cd2.mkv" 5 640x272 25 libx264 aac 128k
cd "$BUILD/bin" # the program's folder: pick lists and the FFmpeg module
xvfb-run -a -s "-screen 0 1920x1080x24" ./disc_scan_shot "$SRC/docs/catalogue-disc.png" \
    "$SRC/docs/catalogue-disc-inserted.png" "$DISC" CASABLANCA
xvfb-run -a -s "-screen 0 1920x1080x24" ./disc_scan_shot --italian "$SRC/docs/catalogue-disc-it.png" \
    "$SRC/docs/catalogue-disc-inserted-it.png" "$DISC" CASABLANCA
