#!/bin/sh
# Installs a desktop menu entry and icon for the user, pointing at the installed program folder.
set -e
PROGRAM="$1"
APPS="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
ICONS="${XDG_DATA_HOME:-$HOME/.local/share}/icons/hicolor/128x128/apps"
mkdir -p "$APPS" "$ICONS"
[ -f "$PROGRAM/kovalt.png" ] && cp "$PROGRAM/kovalt.png" "$ICONS/kovalt.png"
cat > "$APPS/kovalt.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Kovalt
Comment=Film catalogue
Exec=sh -c 'cd "$PROGRAM" && exec ./kovalt %f'
Path=$PROGRAM
Icon=kovalt
Terminal=false
Categories=AudioVideo;Video;Database;
MimeType=video/x-msvideo;
DESKTOP
