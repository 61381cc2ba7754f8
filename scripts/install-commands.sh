#!/bin/sh
# Puts the command-line programs where a Linux user looks for them, the XDG way: links in
# ~/.local/bin (on PATH once it exists, through Debian's login profile), the manual pages in
# ~/.local/share/man/man1 and kovalt-admin's bash completion. Re-running replaces our own links and
# files, never a file that is not one of ours.
#   scripts/install-commands.sh PROGRAM-FOLDER
set -e
HERE="$(cd "$(dirname "$0")" && pwd)"
PROGRAM="$1"
[ -x "$PROGRAM/kovalt" ] || { echo "usage: $0 <program folder holding kovalt>" >&2; exit 2; }
BIN="$HOME/.local/bin"
SHARE="${XDG_DATA_HOME:-$HOME/.local/share}"
MAN="$SHARE/man/man1"
COMPLETIONS="$SHARE/bash-completion/completions"
mkdir -p "$BIN" "$MAN" "$COMPLETIONS"

# A link is ours when it points at a program of the same name in a folder named program under kovalt.
ours() {
    [ -L "$1" ] || return 1
    case "$(readlink "$1")" in
        */kovalt/program/"$(basename "$1")") return 0 ;;
    esac
    return 1
}

for name in kovalt kovalt-admin kovalt-inspect kovalt-report; do
    link="$BIN/$name"
    if [ -e "$link" ] || [ -L "$link" ]; then
        if ! ours "$link"; then
            echo "install-commands: $link is not one of Kovalt's links; left as it is" >&2
            continue
        fi
        rm -f "$link"
    fi
    ln -s "$PROGRAM/$name" "$link"
done
for page in "$HERE"/../docs/man/*.1; do
    cp "$page" "$MAN/"
done
cp "$HERE/../data/completion/kovalt-admin" "$COMPLETIONS/kovalt-admin"
