#!/bin/sh
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
# Not part of the normal build (which uses g++).
#   fuzz/build.sh [outdir] [target...]     every target when none is named; outdir defaults to fuzz/
# Targets: avi_fuzz media_fuzz jpeg_fuzz nfo_fuzz picklist_fuzz table_fuzz (and report_fuzz once its source is there).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${1:-$here}
[ $# -gt 0 ] && shift
mkdir -p "$out"
out=$(cd "$out" && pwd)
CXX=${CXX_FUZZ:-clang++-14}
MOC=${MOC:-/usr/lib/qt6/libexec/moc}
FLAGS="-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all"

# Runs moc on the headers that declare Q_OBJECT classes; prints the generated sources.
moc_sources() {
    mocdir="$out/moc"
    mkdir -p "$mocdir"
    for header in "$@"; do
        generated="$mocdir/moc_$(basename "$header" .h).cpp"
        "$MOC" -I"$root/src" "$root/src/$header" -o "$generated"
        echo "$generated"
    done
}

# compile NAME PKG-CONFIG-MODULES EXTRA-LIBS SOURCES...
compile() {
    name=$1 modules=$2 libs=$3
    shift 3
    # shellcheck disable=SC2046,SC2086
    "$CXX" $FLAGS -I"$root/src" $(pkg-config --cflags $modules) "$here/$name.cpp" "$@" \
        $(pkg-config --libs $modules) $libs -o "$out/$name"
    echo "$out/$name"
}

# Every unit of the platform folder itself (configuration, paths, file stamps, replacing files). The
# version header the CMake build writes is written here the same way.
platform=$(ls "$root"/src/platform/*.cpp)
mkdir -p "$out/generated"
cmake -DSOURCE_DIR="$root" -DOUTPUT="$out/generated/KovaltVersion.h" -DVERSION=fuzz -P "$root/cmake/WriteVersion.cmake"
FLAGS="$FLAGS -I$out/generated"

build() {
    case $1 in
    avi_fuzz)
        # shellcheck disable=SC2086
        compile avi_fuzz Qt6Core "" "$root/src/entry/AviInspection.cpp" "$root/src/entry/AviReader.cpp" \
            "$root/src/entry/AviTexts.cpp" "$root/src/entry/MediaFailure.cpp" "$root/src/entry/MediaTexts.cpp" \
            $platform ;;
    media_fuzz)
        # shellcheck disable=SC2086
        # FFmpeg is the system's own, not instrumented: coverage counts the header read around it.
        compile media_fuzz "Qt6Core libavformat libavcodec libavutil" "" "$root/src/entry/ffmpeg/FfmpegProbe.cpp" \
            "$root/src/entry/ffmpeg/CutShortFile.cpp" "$root/src/entry/ffmpeg/MatroskaSkips.cpp" \
            "$root/src/entry/MediaFailure.cpp" \
            "$root/src/entry/MediaInspection.cpp" "$root/src/entry/MediaTexts.cpp" "$root/src/entry/MediaModule.cpp" \
            "$root/src/entry/ProbeClient.cpp" "$root/src/entry/HelperProcess.cpp" \
            "$root/src/entry/AviInspection.cpp" "$root/src/entry/AviReader.cpp" "$root/src/entry/AviTexts.cpp" \
            $platform ;;
    jpeg_fuzz)
        compile jpeg_fuzz "Qt6Gui libjpeg" "" "$root/src/platform/picture/JpegDecoder.cpp" \
            "$root/src/platform/picture/Picture.cpp" ;;
    nfo_fuzz)
        compile nfo_fuzz Qt6Core "" "$root/src/scan/NfoReader.cpp" "$root/src/scan/RawFile.cpp" \
            "$root/src/scan/LegacyText.cpp" ;;
    picklist_fuzz)
        # shellcheck disable=SC2086
        compile picklist_fuzz Qt6Core "" "$root/src/store/PickList.cpp" $platform ;;
    table_fuzz)
        # shellcheck disable=SC2046,SC2086
        compile table_fuzz "Qt6Core sqlite3" "" "$root"/src/platform/db/*.cpp "$root/src/store/CatalogueTables.cpp" \
            $platform $(moc_sources platform/db/DataSet.h platform/db/DataSource.h platform/db/Query.h \
                platform/db/Table.h) ;;
    report_fuzz)
        "$here/build_report.sh" "$out/report_fuzz" ;;
    *)
        echo "unknown fuzz target: $1" >&2
        exit 2 ;;
    esac
}

targets=${*:-"avi_fuzz media_fuzz jpeg_fuzz nfo_fuzz picklist_fuzz table_fuzz"}
if [ $# -eq 0 ] && [ -f "$here/report_fuzz.cpp" ]; then
    targets="$targets report_fuzz"
fi
# The targets compile side by side (each is one compiler run over its sources); any failure fails all.
pids=""
for target in $targets; do
    build "$target" &
    pids="$pids $!"
done
status=0
for pid in $pids; do
    wait "$pid" || status=1
done
exit "$status"
