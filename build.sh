#!/usr/bin/env bash
# usage: ./build.sh [--windows]
#
# Builds Sheercut for Linux and installs it for this user: installs the Debian packages the build
# needs (tools/packages-build.txt; apt-get, as root or through sudo), builds the VST3, CLAP, VST2
# and AAX plug-ins, sheercut-host and sheercut-demo in build/release, copies the plug-ins into
# ~/.clap, ~/.vst3 and ~/.vst, and renders a demo: a generated drum loop through the CLAP plug-in
# with the factory preset "Hard Clip +3dB". It says where everything is.
#
#   --windows   build the Windows plug-ins instead (build/win64: VST3, CLAP, VST2 for 64-bit
#               Windows; build/win32: the 32-bit AAX): installs mingw-w64
#               (tools/packages-windows.txt) and builds the libraries they link from Debian's
#               source packages first (kept in build/windows-deps)
#   -h, --help  show this text
#
# Examples:
#   ./build.sh
#   ./build.sh --windows
#
# Exit codes: 0 built and installed; 1 a stage failed (named on the last line); 2 bad usage.
set -euo pipefail
cd "$(dirname "$0")"
. tools/common.sh
windows=false
for arg in "$@"; do
  case $arg in
    --windows) windows=true ;;
    *) help_or_unknown "$arg" ;;
  esac
done
stages_begin
jobs=$(nproc)

if $windows; then
  stage "Installing packages (tools/packages-build.txt, tools/packages-windows.txt)"
  tools/deps.sh build windows
  stage "Building the Windows plug-ins (tools/windows/build.sh, $jobs jobs)"
  tools/windows/build.sh "$jobs"
  root=$(pwd)/build
  stage "Done"
  echo "Windows (64-bit): $root/win64/formats/vst3/Sheercut.vst3, $root/win64/formats/clap/Sheercut.clap," \
    "$root/win64/formats/vst2/Sheercut.dll"
  echo "Windows (32-bit AAX): $root/win32/formats/aax/Sheercut.aaxplugin"
  exit 0
fi

stage "Installing packages (tools/packages-build.txt)"
tools/deps.sh build
stage "Building the plug-ins, sheercut-host and sheercut-demo in build/release ($jobs jobs)"
cmake -S . -B build/release "${release_config[@]}" "${lean_config[@]}" > /dev/null
cmake --build build/release -j"$jobs" --target "$user_target"

out=$(pwd)/build/release
clap="$out/formats/clap/Sheercut.clap"
vst3="$out/formats/vst3/Sheercut.vst3"
vst2="$out/formats/vst2/Sheercut.so"
aax="$out/formats/aax/Sheercut.aaxplugin"

# The per-user plug-in folders Linux hosts scan.
stage "Installing the plug-ins into ~/.clap, ~/.vst3 and ~/.vst"
mkdir -p "$HOME/.clap" "$HOME/.vst3" "$HOME/.vst"
install -m 0755 "$clap" "$HOME/.clap/Sheercut.clap"
rm -rf "$HOME/.vst3/Sheercut.vst3"
cp -R "$vst3" "$HOME/.vst3/"
install -m 0755 "$vst2" "$HOME/.vst/Sheercut.so"

stage "Rendering the demo through the CLAP plug-in"
demo="$out/demo"
mkdir -p "$demo"
"$out/tools/demo/sheercut-demo" signal "$demo/demo-in.wav"
"$out/tools/demo/sheercut-demo" preset "Hard Clip +3dB" "$demo/hard-clip.state"
"$out/tools/host/sheercut-host" "$clap" --load-state "$demo/hard-clip.state" --latency \
  --render "$demo/demo-in.wav" "$demo/demo-out.wav"
"$out/tools/demo/sheercut-demo" measure "$demo/demo-in.wav" "$demo/demo-out.wav"

stage "Done"
echo "Installed: $HOME/.clap/Sheercut.clap, $HOME/.vst3/Sheercut.vst3, $HOME/.vst/Sheercut.so"
echo "Built (no AAX host folder on Linux): $aax"
echo "Host tool: $out/tools/host/sheercut-host (--help shows what it does)"
echo "Demo output: $demo/demo-out.wav"
