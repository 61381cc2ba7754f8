#!/bin/sh
# Builds the AVI inspection fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer. Not part of the normal build.
#   fuzz/build.sh [output]       then: ./avi_fuzz -max_len=40000 corpus/
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${1:-$here/avi_fuzz}
clang++-14 -std=c++20 -g -O1 -fPIC \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root/src" $(pkg-config --cflags Qt6Core) \
    "$here/avi_fuzz.cpp" "$root/src/entry/AviInspection.cpp" "$root/src/entry/AviReader.cpp" \
    "$root/src/entry/AviTexts.cpp" \
    $(pkg-config --libs Qt6Core) -o "$out"
echo "$out"
