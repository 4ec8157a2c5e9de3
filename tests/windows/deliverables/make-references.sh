#!/usr/bin/env bash
# The Linux build's answers that the Windows deliverables are held to: each format's parameter
# list, the demo signal, and each format's render of it with the settings the test uses.
#
#   make-references.sh <Linux build folder> <output folder> NAME=TEXT...
set -euo pipefail
linux=$1
out=$2
shift 2
mkdir -p "$out"
host=$linux/tools/host/sheercut-host
sets=()
for setting in "$@"; do
  sets+=(--set "$setting")
done
"$linux/tools/demo/sheercut-demo" signal "$out/in.wav"
for format in clap vst3 vst2; do
  case $format in
    clap) plugin=$linux/formats/clap/Sheercut.clap ;;
    vst3) plugin=$linux/formats/vst3/Sheercut.vst3 ;;
    vst2) plugin=$linux/formats/vst2/Sheercut.so ;;
  esac
  "$host" "$plugin" --list > "$out/$format.list"
  "$host" "$plugin" "${sets[@]}" --render "$out/in.wav" "$out/$format.wav" > /dev/null
done
