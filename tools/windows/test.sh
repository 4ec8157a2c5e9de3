#!/usr/bin/env bash
# The Windows part of ./test.sh: the Windows deliverables (tools/windows/build.sh), then the
# Windows tests of <root>/win64 under Wine, in the build's own Wine folder with one wineserver, on a
# private virtual X display for the editor's windows. The 32-bit AAX is compiled and linked only:
# Wine here runs 64-bit Windows code only.
#
#   tools/windows/test.sh [jobs] [root]   (root: build by default; after the Linux build in
#                                          build/release, which the deliverables' test holds them to)
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${1:-$(nproc)}
root=${2:-build}
tools/windows/build.sh "$jobs" "$root"
cmake --build "$root/win64" -j"$jobs"

# A display of our own: the first free number from 90 on.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
cleanup() {
  tools/windows/wine-prefix.sh stop "$root/win64/wine"
  kill "$xvfb" 2> /dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.05
done
export DISPLAY=":$display"
tools/windows/wine-prefix.sh start "$root/win64/wine"
ctest --test-dir "$root/win64" --output-on-failure -j"$jobs"
