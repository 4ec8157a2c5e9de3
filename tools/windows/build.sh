#!/usr/bin/env bash
# Builds the Windows deliverables: the dependencies from Debian's source (cached in
# build/windows-deps), then Sheercut.vst3, Sheercut.clap and Sheercut.dll for 64-bit Windows in
# build/win64 and the 32-bit Sheercut.aaxplugin in build/win32, and checks that each exports its
# entry points only and needs no DLL beside the system's.
#
#   tools/windows/build.sh [jobs]
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${1:-$(nproc)}

configure() {
  local dir=$1 triple=$2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$triple.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" > /dev/null
}

for triple in x86_64-w64-mingw32 i686-w64-mingw32; do
  tools/windows/build-deps.sh $triple build/windows-deps/$triple "$jobs"
done
configure build/win64 x86_64-w64-mingw32
cmake --build build/win64 -j"$jobs" --target sheercut_vst3_deliverable sheercut_clap_deliverable \
  sheercut_vst2_deliverable sheercut-host
configure build/win32 i686-w64-mingw32
cmake --build build/win32 -j"$jobs" --target sheercut_aax_deliverable

tools/windows/check-exports.sh x86_64-w64-mingw32 build/win64/formats/vst3/Sheercut.vst3/Contents/x86_64-win/Sheercut.vst3 \
  GetPluginFactory InitDll ExitDll
tools/windows/check-exports.sh x86_64-w64-mingw32 build/win64/formats/clap/Sheercut.clap clap_entry clap_factory
tools/windows/check-exports.sh x86_64-w64-mingw32 build/win64/formats/vst2/Sheercut.dll VSTPluginMain main
tools/windows/check-exports.sh i686-w64-mingw32 build/win32/formats/aax/Sheercut.aaxplugin/Contents/Win32/Sheercut.aaxplugin \
  GetEffectDescriptions
