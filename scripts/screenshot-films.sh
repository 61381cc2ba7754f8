# Sourced by the screenshot scripts: film FILE SECONDS SIZE RATE VIDEO AUDIO BITRATE writes a film
# of the test pattern and noise with ffmpeg, its folder made first.
film() {
    mkdir -p "$(dirname "$1")"
    ffmpeg -loglevel error -y -f lavfi -i "testsrc=size=$3:rate=$4" -f lavfi -i anoisesrc -t "$2" \
        -c:v "$5" -pix_fmt yuv420p -x265-params log-level=error -c:a "$6" -b:a "$7" -ac 2 "$1"
}
