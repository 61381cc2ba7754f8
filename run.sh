#!/bin/sh
# Installs what is missing, builds in Release, installs the program into its own folder, sets up the
# engine configuration and an empty catalogue on first use, puts the commands on PATH with their
# manual pages and completion (~/.local/bin, ~/.local/share/man), and starts the program from its folder.
set -e
cd "$(dirname "$0")"
SRC="$(pwd)"
./scripts/install-deps.sh
DATA="${XDG_DATA_HOME:-$HOME/.local/share}/kovalt"
PROGRAM="$DATA/program"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DKOVALT_BUILD_TESTS=OFF -DKOVALT_BUILD_BENCH=OFF >/dev/null
cmake --build build-release -j"$(nproc)"
cmake --install build-release --prefix "$PROGRAM" >/dev/null
CONFIG="${KOVALT_ENGINE_CONFIG:-${XDG_CONFIG_HOME:-$HOME/.config}/kovalt/engine.ini}"
if [ ! -f "$CONFIG" ]; then
    mkdir -p "$DATA/catalogue" "$DATA/A"
    "$PROGRAM/kovalt-admin" alias KOVALT "$DATA/catalogue"
    "$PROGRAM/kovalt-admin" drive A "$DATA/A"
    "$PROGRAM/kovalt-admin" create
fi
"$SRC/scripts/install-desktop-entry.sh" "$PROGRAM" || true
"$SRC/scripts/install-commands.sh" "$PROGRAM" || true
cd "$PROGRAM"
exec ./kovalt "$@"
