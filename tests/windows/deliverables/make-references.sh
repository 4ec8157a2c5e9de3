#!/usr/bin/env bash
# The Linux build's answers that the Windows deliverables are held to: each format's parameter
# list, the demo signal, each format's render of it with the settings the test uses, and a
# screenshot of each format's editor (on the display ./test.sh gives the Windows tests).
#
#   make-references.sh <Linux build folder> <output folder> <OS mode value> NAME=TEXT...
#
# "OS mode" is no parameter a host may set: it comes with a state, as a user's project brings it.
set -euo pipefail
linux=$1
out=$2
os_mode=$3
shift 3
mkdir -p "$out"
host=$linux/tools/host/sheercut-host
# A data folder of its own: the editor opens at the scale a user stored, and no user's counts here.
export XDG_DATA_HOME=$out/data-home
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
  "$host" "$plugin" "${sets[@]}" --save-state "$out/$format-set.state" > /dev/null
  # The state's parameter text with the value written at the same length (six decimals).
  OS_MODE=$os_mode perl -0777 -pe 's/(<Param name="OS mode" val=")[0-9.]+"/$1$ENV{OS_MODE}"/g' \
    "$out/$format-set.state" > "$out/$format.state"
  "$host" "$plugin" --load-state "$out/$format.state" --render "$out/in.wav" "$out/$format.wav" > /dev/null
  "$host" "$plugin" --editor 0.5 --screenshot "$out/$format.png" > /dev/null
done
