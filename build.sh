#!/usr/bin/env bash
# Builds every deliverable into build/release, installs them into this user's plug-in folders and
# renders a short demo through the CLAP build with a factory preset; then cross-builds the Windows
# deliverables (build/win64: VST3, CLAP, VST2 for 64-bit Windows; build/win32: the 32-bit AAX).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build/release -j"$(nproc)"

out=build/release
clap="$out/formats/clap/Sheercut.clap"
vst3="$out/formats/vst3/Sheercut.vst3"
vst2="$out/formats/vst2/Sheercut.so"
aax="$out/formats/aax/Sheercut.aaxplugin"

# The per-user plug-in folders Linux hosts scan.
mkdir -p "$HOME/.clap" "$HOME/.vst3" "$HOME/.vst"
install -m 0755 "$clap" "$HOME/.clap/Sheercut.clap"
rm -rf "$HOME/.vst3/Sheercut.vst3"
cp -R "$vst3" "$HOME/.vst3/"
install -m 0755 "$vst2" "$HOME/.vst/Sheercut.so"
echo "Installed: $HOME/.clap/Sheercut.clap, $HOME/.vst3/Sheercut.vst3, $HOME/.vst/Sheercut.so"
echo "Built (no AAX host folder on Linux): $aax"

# Demo: a generated drum loop through the CLAP build with the factory preset "Hard Clip +3dB".
demo="$out/demo"
mkdir -p "$demo"
"$out/tools/demo/sheercut-demo" signal "$demo/demo-in.wav"
"$out/tools/demo/sheercut-demo" preset "Hard Clip +3dB" "$demo/hard-clip.state"
"$out/tools/host/sheercut-host" "$clap" --load-state "$demo/hard-clip.state" --latency \
  --render "$demo/demo-in.wav" "$demo/demo-out.wav"
"$out/tools/demo/sheercut-demo" measure "$demo/demo-in.wav" "$demo/demo-out.wav"
echo "Demo output: $(cd "$demo" && pwd)/demo-out.wav"

# The Windows deliverables, cross-built with mingw-w64 (tools/deps.sh installed it).
tools/windows/build.sh "$(nproc)"
echo "Windows (64-bit): $(pwd)/build/win64/formats/vst3/Sheercut.vst3, $(pwd)/build/win64/formats/clap/Sheercut.clap," \
  "$(pwd)/build/win64/formats/vst2/Sheercut.dll"
echo "Windows (32-bit AAX): $(pwd)/build/win32/formats/aax/Sheercut.aaxplugin"
