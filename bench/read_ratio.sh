#!/usr/bin/env bash
# Native binary read, whole process to whole process: one read of Bottom (and of N copies of it
# side by side, one body) from our binary file against the engine reading its BinTools file of
# the same shape (native-read-once); each side then drops what it read. Each run is a fresh
# process; the sides take turns (process_ratio.sh). Goals: CPU <= 1.2x, peak memory <= 1.5x.
#   bench/read_ratio.sh [BUILD_DIR [REPETITIONS [COPIES...]]]
# BUILD_DIR defaults to build (the release preset: cmake --build --preset release); COPIES to 1 31.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/process_ratio.sh"
process_setup "$@"
tool="$build/bench/zilkmil/native-read-once"
[[ -x $tool ]] || { echo "no $tool: build the release preset first" >&2; exit 2; }

for n in "${copies[@]}"; do
  "$tool" --make "$n" "$work/bottom$n"
  echo "files: $(stat -c %s "$work/bottom$n.x_b") bytes ours, $(stat -c %s "$work/bottom$n.bin") bytes BinTools"
  process_compare "binary read, $n x Bottom: ours against BinTools" "$reps" 1.2 1.5 \
    "$tool ours $work/bottom$n.x_b" "$tool engine $work/bottom$n.bin"
done
