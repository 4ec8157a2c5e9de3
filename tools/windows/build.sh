#!/usr/bin/env bash
# Builds the Windows deliverables: the dependencies from Debian's source (cached in
# <root>/windows-deps), then Sheercut.vst3, Sheercut.clap and Sheercut.dll for 64-bit Windows in
# <root>/win64 and the 32-bit Sheercut.aaxplugin in <root>/win32, and checks that each exports its
# entry points only and needs no DLL beside the system's.
#
#   tools/windows/build.sh [jobs] [root]      (root: build by default)
#
# The 32-bit build runs beside the 64-bit one, its output in <root>/win32-build.log: each has long
# single-threaded stretches (configure checks, links) that the other one fills.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${1:-$(nproc)}
root=${2:-build}
mkdir -p "$root"

configure() {
  local dir=$1 triple=$2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$triple.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DSHEERCUT_WINDOWS_DEPS="$(cd "$root/windows-deps/$triple" && pwd)" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" > /dev/null
}

build_win32() {
  tools/windows/build-deps.sh i686-w64-mingw32 "$root/windows-deps/i686-w64-mingw32" "$jobs"
  configure "$root/win32" i686-w64-mingw32
  cmake --build "$root/win32" -j"$jobs" --target sheercut_aax_deliverable
}
build_win32 > "$root/win32-build.log" 2>&1 &
win32=$!
# Should the 64-bit build fail, the 32-bit one ends too.
trap 'kill "$win32" 2> /dev/null || true' EXIT

tools/windows/build-deps.sh x86_64-w64-mingw32 "$root/windows-deps/x86_64-w64-mingw32" "$jobs"
configure "$root/win64" x86_64-w64-mingw32
cmake --build "$root/win64" -j"$jobs" --target sheercut_vst3_deliverable sheercut_clap_deliverable \
  sheercut_vst2_deliverable sheercut-host

if ! wait "$win32"; then
  tail -n 40 "$root/win32-build.log" >&2
  echo "The 32-bit Windows build failed; see $root/win32-build.log" >&2
  exit 1
fi
trap - EXIT
grep '^Building ' "$root/win32-build.log" || true

tools/windows/check-exports.sh x86_64-w64-mingw32 "$root"/win64/formats/vst3/Sheercut.vst3/Contents/x86_64-win/Sheercut.vst3 \
  GetPluginFactory InitDll ExitDll
tools/windows/check-exports.sh x86_64-w64-mingw32 "$root"/win64/formats/clap/Sheercut.clap clap_entry clap_factory
tools/windows/check-exports.sh x86_64-w64-mingw32 "$root"/win64/formats/vst2/Sheercut.dll VSTPluginMain main
tools/windows/check-exports.sh i686-w64-mingw32 "$root"/win32/formats/aax/Sheercut.aaxplugin/Contents/Win32/Sheercut.aaxplugin \
  GetEffectDescriptions
