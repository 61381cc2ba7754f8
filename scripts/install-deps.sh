#!/bin/sh
# Installs the Debian 12 packages Kovalt needs to build, test and run; does nothing when all are there.
set -e
PACKAGES="build-essential cmake pkg-config qt6-base-dev qt6-multimedia-dev libgl-dev libsqlite3-dev \
libjpeg62-turbo-dev zlib1g-dev libavformat-dev libavcodec-dev libavutil-dev libseccomp-dev libbenchmark-dev xvfb xauth fonts-dejavu-core"
# Programs the tests run: ffmpeg writes real AVI files for the inspection tests; pdfinfo
# (poppler-utils) checks the PDFs kovalt-report writes; clang and its libFuzzer runtime build the
# fuzz targets test.sh runs; man-db and appstream check the manual pages and the metainfo; ccache
# makes a build of sources already built (another clone of the same commit) quick.
TEST_PACKAGES="ffmpeg poppler-utils clang-14 libclang-rt-14-dev man-db groff-base appstream ccache"
PACKAGES="$PACKAGES $TEST_PACKAGES"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
