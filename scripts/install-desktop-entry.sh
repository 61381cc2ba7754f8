#!/bin/sh
# Installs a desktop menu entry, its AppStream metainfo and icon for the user, pointing at the installed
# program folder.
# The icon is drawn by the program itself (kovalt --write-icon), so nothing binary is kept in the tree.
set -e
HERE="$(cd "$(dirname "$0")" && pwd)"
PROGRAM="$1"
[ -x "$PROGRAM/kovalt" ] || { echo "usage: $0 <program folder holding kovalt>" >&2; exit 2; }
SHARE="${XDG_DATA_HOME:-$HOME/.local/share}"
APPS="$SHARE/applications"
ICONS="$SHARE/icons/hicolor/256x256/apps"
METAINFO="$SHARE/metainfo"
mkdir -p "$APPS" "$ICONS" "$METAINFO"
if QT_QPA_PLATFORM=offscreen "$PROGRAM/kovalt" --write-icon "$PROGRAM/kovalt.png"; then
    cp "$PROGRAM/kovalt.png" "$ICONS/kovalt.png"
fi
# Exec names the program directly (field codes may not sit inside a quoted shell command); Path makes
# the program folder the working directory, where the Sounds folder is found.
cat > "$APPS/kovalt.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Kovalt
GenericName=Film Catalogue
Comment=Catalogue of films on CD and DVD
Exec="$PROGRAM/kovalt" %f
Path=$PROGRAM
Icon=$ICONS/kovalt.png
Terminal=false
Categories=AudioVideo;Video;Database;
MimeType=video/x-msvideo;video/x-matroska;video/webm;video/mp4;video/quicktime;video/x-m4v;
StartupWMClass=kovalt
DESKTOP
cp "$HERE/../data/desktop/io.github.kovalt.Kovalt.metainfo.xml" "$METAINFO/"
command -v update-desktop-database >/dev/null 2>&1 && update-desktop-database "$APPS" >/dev/null 2>&1 || true
