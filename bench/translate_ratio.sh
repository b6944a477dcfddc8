#!/usr/bin/env bash
# Native -> STEP, whole process to whole process: xgeneric-translate on a binary part file of
# Bottom (and of N copies of it side by side, one body) against Open CASCADE alone writing the
# same model's STEP from its .brep (engine-brep-step, the peer's writer settings). Each run is a
# fresh process; the sides take turns (process_ratio.sh). Goals: CPU <= 1.2x, peak memory <= 1.1x.
#   bench/translate_ratio.sh [BUILD_DIR [REPETITIONS [COPIES...]]]
# BUILD_DIR defaults to build (the release preset: cmake --build --preset release); COPIES to 1 31.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/process_ratio.sh"
process_setup "$@"
translate="$build/apps/xgeneric_translate/xgeneric-translate"
engine="$build/bench/peer/engine-brep-step"
for tool in "$translate" "$engine"; do
  [[ -x $tool ]] || { echo "no $tool: build the release preset first" >&2; exit 2; }
done

for n in "${copies[@]}"; do
  brep="$work/bottom$n.brep"
  part="$work/bottom$n.x_b"
  "$engine" --copies "$n" /usr/share/opencascade/data/occ/Bottom.brep "$brep"
  "$translate" --from-brep "$brep" "$part" >/dev/null 2>&1
  process_compare "native -> STEP, $n x Bottom: xgeneric-translate against engine-brep-step" \
    "$reps" 1.2 1.1 "$translate $part $work/ours.step" "$engine $brep $work/engine.step"
done
