#!/usr/bin/env bash
# usage: tools/windows/test.sh [JOBS [ROOT]]
#
# The Windows part of ./test.sh: builds the Windows deliverables and tests (tools/windows/build.sh
# --tests), then runs the tests of ROOT/win64 under Wine, in the build's own Wine folder with one
# wineserver, on a private virtual X display for the editor's windows. Runs after the Linux build
# in build/release, which the deliverables' test holds them to. The 32-bit AAX is compiled and
# linked only: Wine here runs 64-bit Windows code only.
#
#   JOBS        parallel compile and test jobs (default: the number of processors)
#   ROOT        the build folder (default: build)
#   -h, --help  show this text
#
# Example:
#   tools/windows/test.sh 4
#
# Exit codes: 0 every test passed; 1 a build or a test failed (the stage is named on the last
# line); 2 bad usage.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/common.sh
jobs_and_root "$@"
stages_begin
tools/windows/build.sh --tests "$jobs" "$root"
stage "Building the Windows tests ($root/win64)"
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
stage "Running the Windows tests under Wine"
ctest --test-dir "$root/win64" --output-on-failure -j"$jobs"
