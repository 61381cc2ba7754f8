#!/bin/sh
# Installs what is missing, builds everything and runs every test offscreen; then builds and runs the
# whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/, any report is
# a failure); then runs each fuzz target for 30 s (fuzz/smoke.sh) when clang is there.
# Under CI=true a tool the tests need is required: its absence, or any skipped test, is a failure.
# With --busy, one busy loop per processor runs beside the whole of it (a user's machine with other
# work running); scripts/suite-under-load.sh runs the built suites alone that way.
set -e
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs=$(nproc)
if [ "${1:-}" = --busy ]; then
    busy=$(./scripts/busy-loops.sh "$jobs" "" $$)
    trap 'kill $busy 2>/dev/null || true' EXIT INT TERM
fi
ci=false
[ "$(echo "${CI:-}" | tr 'A-Z' 'a-z')" = true ] && ci=true

# A program the tests need, and the Debian package that provides it.
require() {
    command -v "$1" >/dev/null 2>&1 && return 0
    if [ "$ci" = true ]; then
        echo "test.sh: $1 is missing: install the Debian package $2 (scripts/install-deps.sh)" >&2
        exit 1
    fi
    echo "test.sh: $1 is missing (package $2); the tests that need it are skipped" >&2
    return 1
}
require ffmpeg ffmpeg || true
fuzz=true
require clang++-14 clang-14 || fuzz=false
fuzzer_lib=$(ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a 2>/dev/null | head -1)
if [ "$fuzz" = true ] && [ -z "$fuzzer_lib" ]; then
    [ "$ci" = true ] && { echo "test.sh: libFuzzer is missing: install the Debian package libclang-rt-14-dev" >&2; exit 1; }
    echo "test.sh: libFuzzer is missing (package libclang-rt-14-dev); no fuzz run" >&2
    fuzz=false
fi

# Runs the suite of one build folder.
run_suite() {
    (cd "$1" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")
}
# The QtTest totals of every test executable of the last run in a build folder.
totals() {
    awk '/^Totals: /{p+=$2; f+=$4; s+=$6} END{printf "%d passed, %d failed, %d skipped", p, f, s}' \
        "$1/Testing/Temporary/LastTest.log"
}

# A build that repeats one already made goes through ccache when it is there. Paths are hashed
# relative to the checkout and the build folder is left out of the hash, so a clean clone in another
# folder hits what the last build of the same sources put in the cache.
launcher="-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER="
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=1
    # The shared precompiled headers (cmake/pch) are cached too when ccache may take their time
    # stamps and defines as they are.
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    launcher="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $launcher >/dev/null
cmake --build build -j"$jobs"
run_suite build

# The sanitizer build: no benchmarks, every finding fatal. -O1 with line tables only keeps its
# compile time within CI's budget while reports still name file and line.
sanitize="-O1 -g1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=None -DKOVALT_BUILD_BENCH=OFF $launcher \
    -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
run_suite build-asan

if [ "$fuzz" = true ]; then
    ./fuzz/smoke.sh build-fuzz
fi

plain=$(totals build)
asan=$(totals build-asan)
skipped=$(printf '%s\n%s\n' "$plain" "$asan" | awk '{s+=$5} END{print s+0}')
if [ "$ci" = true ] && [ "$skipped" -ne 0 ]; then
    grep -h '^SKIP' build/Testing/Temporary/LastTest.log build-asan/Testing/Temporary/LastTest.log >&2 || true
    echo "test.sh: $skipped test functions were skipped under CI" >&2
    exit 1
fi
# The cases on files a real muxer wrote, by name: the evidence that they ran rather than skipped.
grep -h -E '^(PASS|FAIL!|SKIP) +: [A-Za-z_]+::realMuxer' build/Testing/Temporary/LastTest.log || true
echo "Test functions: $plain; with sanitizers: $asan"
