#!/usr/bin/env bash
# The Windows part of ./test.sh: the Windows deliverables (tools/windows/build.sh), then the
# Windows tests of build/win64 under Wine, in the build's own Wine folder with one wineserver.
# The 32-bit AAX is compiled and linked only: Wine here runs 64-bit Windows code only.
#
#   tools/windows/test.sh [jobs]      (after the Linux build in build/release, which the
#                                      deliverables' test holds them to)
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${1:-$(nproc)}
tools/windows/build.sh "$jobs"
cmake --build build/win64 -j"$jobs"
tools/windows/wine-prefix.sh start build/win64/wine
trap 'tools/windows/wine-prefix.sh stop build/win64/wine' EXIT
ctest --test-dir build/win64 --output-on-failure -j"$jobs"
