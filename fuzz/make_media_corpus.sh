#!/bin/sh
# Writes the seeds of media_fuzz into fuzz/corpus/media: tiny films written by ffmpeg in each
# container (a few frames of 64 x 48), each behind the option byte media_fuzz reads first.
#   fuzz/make_media_corpus.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/corpus/media"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
film() { # NAME OPTIONS...
    name=$1
    shift
    ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=10 -f lavfi -i sine=sample_rate=8000 \
        -t 0.3 -pix_fmt yuv420p "$@" "$work/$name"
    { printf '\000'; cat "$work/$name"; } | head -c 40000 > "$out/$name"
}
film h264-aac.mkv -c:v libx264 -c:a aac -b:a 32k
film faststart.mp4 -c:v libx264 -c:a aac -b:a 32k -movflags +faststart
film mpeg4-pcm.mov -c:v mpeg4 -c:a pcm_s16le
film vp9-opus.webm -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -c:a libopus -ar 48000
film mpeg2-ac3.mkv -c:v mpeg2video -c:a ac3 -ar 48000
ls -l "$out"
