#!/bin/sh
# Builds the report file loader and renderer fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer. Not part of the normal build.
#   fuzz/build_report.sh [output]       then: ./report_fuzz -max_len=20000 fuzz/report_corpus/
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${1:-$here/report_fuzz}
clang++-14 -std=c++20 -g -O1 -fPIC \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root/src" $(pkg-config --cflags Qt6Gui) \
    "$here/report_fuzz.cpp" "$root/src/platform/report/ReportFile.cpp" \
    "$root/src/platform/report/Renderer.cpp" "$root/src/platform/report/Fonts.cpp" \
    "$root/src/platform/report/ScaledPictures.cpp" "$root/src/platform/report/PictureBytes.cpp" \
    "$root/src/platform/report/PagePicture.cpp" "$root/src/platform/report/PageCodec.cpp" \
    "$root/src/platform/report/PageWork.cpp" "$root/src/platform/report/PackedDocument.cpp" \
    $(pkg-config --libs Qt6Gui) -lz -o "$out"
echo "$out"
