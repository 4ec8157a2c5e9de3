#!/usr/bin/env bash
# The Windows part of ./test.sh: builds the Windows dependencies (cached in build/windows-deps),
# cross-builds build/win64 and runs its tests under Wine in the build's own Wine folder.
#
#   tools/windows/test.sh [jobs]
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${1:-$(nproc)}
triple=x86_64-w64-mingw32
tools/windows/build-deps.sh $triple build/windows-deps/$triple "$jobs"
cmake -S . -B build/win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$triple.cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" > /dev/null
cmake --build build/win64 -j"$jobs"
tools/windows/wine-prefix.sh start build/win64/wine
trap 'tools/windows/wine-prefix.sh stop build/win64/wine' EXIT
ctest --test-dir build/win64 --output-on-failure -j"$jobs"
