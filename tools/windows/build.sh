#!/usr/bin/env bash
# usage: tools/windows/build.sh [--tests] [JOBS [ROOT]]
#
# Builds the Windows deliverables with Debian's mingw-w64: the libraries they link from Debian's
# source packages (tools/windows/build-deps.sh, kept in ROOT/windows-deps and rebuilt only when
# Debian's version or the recipe changes), then Sheercut.vst3, Sheercut.clap, Sheercut.dll and
# sheercut-host.exe for 64-bit Windows in ROOT/win64 and the 32-bit Sheercut.aaxplugin in
# ROOT/win32, and checks that each deliverable exports its entry points only and needs no DLL beside
# Windows' own. Needs the packages of tools/packages-build.txt and tools/packages-windows.txt
# (./build.sh --windows installs them and runs this).
#
#   --tests     configure the tests too (tools/windows/test.sh builds and runs them)
#   JOBS        parallel compile jobs (default: the number of processors)
#   ROOT        the build folder (default: build)
#   -h, --help  show this text
#
# Example:
#   tools/windows/build.sh 4
#
# Exit codes: 0 built and checked; 1 a stage failed (named on the last line); 2 bad usage.
#
# The 32-bit build runs beside the 64-bit one, its output in ROOT/win32-build.log: each has long
# single-threaded stretches (configure checks, links) that the other one fills.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/common.sh
tests=OFF
args=()
for arg in "$@"; do
  if [ "$arg" = --tests ]; then tests=ON; else args+=("$arg"); fi
done
jobs_and_root "${args[@]}"
stages_begin
mkdir -p "$root"

configure() {
  local dir=$1 triple=$2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$triple.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DSHEERCUT_WINDOWS_DEPS="$(cd "$root/windows-deps/$triple" && pwd)" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DSHEERCUT_BUILD_TESTS=$tests > /dev/null
}

build_win32() {
  tools/windows/build-deps.sh i686-w64-mingw32 "$root/windows-deps/i686-w64-mingw32" "$jobs"
  configure "$root/win32" i686-w64-mingw32
  cmake --build "$root/win32" -j"$jobs" --target "$user_target"
}
build_win32 > "$root/win32-build.log" 2>&1 &
win32=$!
# Should the 64-bit build fail, the 32-bit one ends too.
trap 'kill "$win32" 2> /dev/null || true' EXIT

stage "Windows libraries for 64-bit Windows from Debian's sources ($root/windows-deps; the 32-bit side beside it)"
tools/windows/build-deps.sh x86_64-w64-mingw32 "$root/windows-deps/x86_64-w64-mingw32" "$jobs"
stage "Building the 64-bit Windows deliverables and sheercut-host.exe ($root/win64)"
configure "$root/win64" x86_64-w64-mingw32
cmake --build "$root/win64" -j"$jobs" --target "$user_target"

stage "Waiting for the 32-bit Windows AAX ($root/win32, log in $root/win32-build.log)"
wait_for_background "$win32" "$root/win32-build.log" "The 32-bit Windows build"
trap - EXIT
grep '^Building ' "$root/win32-build.log" || true

stage "Checking the Windows deliverables' exports and imports"
tools/windows/check-exports.sh x86_64-w64-mingw32 "$root"/win64/formats/vst3/Sheercut.vst3/Contents/x86_64-win/Sheercut.vst3 \
  GetPluginFactory InitDll ExitDll
tools/windows/check-exports.sh x86_64-w64-mingw32 "$root"/win64/formats/clap/Sheercut.clap clap_entry clap_factory
tools/windows/check-exports.sh x86_64-w64-mingw32 "$root"/win64/formats/vst2/Sheercut.dll VSTPluginMain main
tools/windows/check-exports.sh i686-w64-mingw32 "$root"/win32/formats/aax/Sheercut.aaxplugin/Contents/Win32/Sheercut.aaxplugin \
  GetEffectDescriptions
