#!/bin/sh
# Draws every picture of src/app/Artwork.cpp with the version at a git revision and with the working
# tree's, then compares them pixel by pixel and prints how long each took to draw in both.
#   scripts/compare-artwork.sh [REVISION]      (default: main)
# Needs g++ and Qt 6 Gui's development files (pkg-config Qt6Gui); runs on Qt's offscreen platform.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
revision=${1:-main}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/old/app"
git -C "$root" show "$revision:src/app/Artwork.cpp" > "$work/old/app/Artwork.cpp"
git -C "$root" show "$revision:src/app/Artwork.h" > "$work/old/app/Artwork.h"
flags="-std=c++20 -O2 -fPIC $(pkg-config --cflags Qt6Gui)"
libs=$(pkg-config --libs Qt6Gui)
# shellcheck disable=SC2086
g++ $flags -I"$work/old" "$root/scripts/artwork/dump.cpp" "$work/old/app/Artwork.cpp" -o "$work/dump-old" $libs
# shellcheck disable=SC2086
g++ $flags -I"$root/src" "$root/scripts/artwork/dump.cpp" "$root/src/app/Artwork.cpp" -o "$work/dump-new" $libs
# The menu buttons' colours come from a hash of their words: one seed for both runs.
export QT_QPA_PLATFORM=offscreen QT_HASH_SEED=0
"$work/dump-old" "$work/pictures-old" > "$work/times-old"
"$work/dump-new" "$work/pictures-new" > "$work/times-new"
echo "processor time to draw, $revision beside the working tree:"
join "$work/times-old" "$work/times-new" | awk '{ printf "  %-28s %8.2f ms  %8.2f ms\n", $1, $2, $4 }'
awk '{ s += $2 } END { printf "  %-28s %8.2f ms", "all", s }' "$work/times-old"
awk '{ s += $2 } END { printf "  %8.2f ms\n", s }' "$work/times-new"
# Pixel comparison: the PNG files hold the same pixels when their decoded contents are equal.
cat > "$work/same.py" <<'PY'
import sys, zlib, struct, pathlib
def pixels(path):
    data = pathlib.Path(path).read_bytes()
    chunks, i = [], 8
    while i < len(data):
        n = struct.unpack(">I", data[i:i + 4])[0]
        kind = data[i + 4:i + 8]
        if kind in (b"IHDR", b"IDAT", b"PLTE", b"tRNS"):
            chunks.append((kind, data[i + 8:i + 8 + n]))
        i += 12 + n
    header = [c for k, c in chunks if k == b"IHDR"][0]
    return header, zlib.decompress(b"".join(c for k, c in chunks if k == b"IDAT"))
old, new = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
names = sorted(p.name for p in old.glob("*.png"))
differ = [n for n in names if not (new / n).exists() or pixels(old / n) != pixels(new / n)]
print(f"{len(names)} pictures compared, {len(differ)} differ" + (": " + ", ".join(differ) if differ else ""))
sys.exit(1 if differ else 0)
PY
python3 "$work/same.py" "$work/pictures-old" "$work/pictures-new"
