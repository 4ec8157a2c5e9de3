#!/usr/bin/env bash
# usage: bench/formats/render/compare-windows-linux.sh [ROUNDS [ROOT]]
#
# The render cost of the Windows build against the Linux build's, case by case: the Linux build's
# formats_render_cost_bench natively and the Windows build's under Wine, one after the other for
# each case and round, so that both see the same load; the medians of the rounds, in CPU time of
# the processing thread, and their ratio (Windows / Linux: above 1 the Windows build costs more).
# Needs the Linux build in ROOT/release and the Windows build in ROOT/win64 as ./test.sh configures
# them (with the benchmarks); the two benchmark programs are brought up to date first.
#
#   ROUNDS      rounds of every case (default: 5)
#   ROOT        the build folder (default: build)
#   -h, --help  show this text
#
# Example:
#   bench/formats/render/compare-windows-linux.sh 3
#
# Exit codes: 0 compared; 1 a build or a benchmark failed; 2 bad usage.
set -euo pipefail
cd "$(dirname "$0")/../../.."
. tools/common.sh
positional_args 2 "$@"
rounds=${positional[0]:-5}
root=${positional[1]:-build}
positive_number ROUNDS "$rounds"
cmake --build "$root/release" --target formats_render_cost_bench > /dev/null
cmake --build "$root/win64" --target formats_render_cost_bench > /dev/null
linux=$root/release/bench/formats/render/formats_render_cost_bench
windows=$root/win64/bench/formats/render/formats_render_cost_bench.exe

results=$(mktemp -d)
trap 'tools/windows/wine-prefix.sh stop "$root/win64/wine"; rm -rf "$results"' EXIT
tools/windows/wine-prefix.sh start "$root/win64/wine"
export WINEPREFIX=$PWD/$root/win64/wine
# The plug-in's data folder (its default preset) apart from the user's.
export XDG_DATA_HOME=$results/data-home

cases=(default_8x default_256x heaviest_8x heaviest_256x)
echo "Load before: $(uptime)"
for round in $(seq "$rounds"); do
  for case in "${cases[@]}"; do
    filter="--benchmark_filter=^BM_Render/$case\$"
    "$linux" "$filter" --benchmark_format=json > "$results/linux-$case-$round.json"
    tools/windows/wine-run.sh "$windows" "$filter" --benchmark_format=json > "$results/windows-$case-$round.json"
  done
done
echo "Load after:  $(uptime)"

python3 - "$results" "$rounds" "${cases[@]}" <<'PY'
import json, statistics, sys
folder, rounds, cases = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
def cpu_ms(system, case):
    times = []
    for r in range(1, rounds + 1):
        with open(f"{folder}/{system}-{case}-{r}.json") as f:
            run = json.load(f)["benchmarks"][0]
        if run.get("error_occurred"):
            sys.exit(f"{system} {case}: {run.get('error_message')}")
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
        times.append(run["cpu_time"] * scale)
    return statistics.median(times)
block_ms = 512 / 48000 * 1000
print(f"{'case (48 kHz stereo, 512-frame blocks)':40} {'Linux ms':>9} {'x real time':>11} {'Windows ms':>11} {'x real time':>11} {'Windows/Linux':>13}")
for case in cases:
    l, w = cpu_ms("linux", case), cpu_ms("windows", case)
    print(f"{case:40} {l:9.3f} {block_ms / l:11.2f} {w:11.3f} {block_ms / w:11.2f} {w / l:13.2f}")
print(f"(CPU time per block, medians of {rounds} rounds)")
PY
