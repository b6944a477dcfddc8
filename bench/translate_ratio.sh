#!/usr/bin/env bash
# Native -> STEP, whole process to whole process: xgeneric-translate on a binary part file of
# Bottom (and of N copies of it side by side, one body) against Open CASCADE alone writing the
# same model's STEP from its .brep (engine-brep-step, the peer's writer settings). Each run is a
# fresh process (cold: nothing of an earlier run is in it); the two sides take turns, the first
# one changing every repetition. Prints each run, the medians and the ratios with their goals.
#   bench/translate_ratio.sh [BUILD_DIR [REPETITIONS [COPIES...]]]
# BUILD_DIR defaults to build (the release preset: cmake --build --preset release).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
reps=${2:-5}
shift $(($# > 2 ? 2 : $#))
copies=("${@:-1 31}")
read -r -a copies <<<"${copies[*]}"
cpu_goal=1.2
memory_goal=1.1

translate="$build/apps/xgeneric_translate/xgeneric-translate"
engine="$build/bench/peer/engine-brep-step"
for tool in "$translate" "$engine"; do
  [[ -x $tool ]] || { echo "no $tool: build the release preset first" >&2; exit 2; }
done
sample=/usr/share/opencascade/data/occ/Bottom.brep
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# user + system CPU seconds and peak resident kilobytes of one command, on one line.
measure() {
  /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
    echo "failed: $*" >&2
    cat "$work/stderr" >&2
    exit 1
  }
  awk '{ printf "%.3f %d\n", $1 + $2, $3 }' "$work/time"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
verdict() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g) ? "met" : "NOT met" }'; }

for n in "${copies[@]}"; do
  brep="$work/bottom$n.brep"
  part="$work/bottom$n.x_b"
  "$engine" --copies "$n" "$sample" "$brep"
  "$translate" --from-brep "$brep" "$part" >/dev/null 2>&1
  : >"$work/ours" && : >"$work/theirs"
  echo "== $n x Bottom: xgeneric-translate $(basename "$part") -> STEP against engine-brep-step $(basename "$brep") -> STEP"
  for ((r = 1; r <= reps; ++r)); do
    run_ours() { measure "$translate" "$part" "$work/ours.step" | tee -a "$work/ours"; }
    run_theirs() { measure "$engine" "$brep" "$work/theirs.step" | tee -a "$work/theirs"; }
    if ((r % 2)); then
      a=$(run_ours); b=$(run_theirs)
    else
      b=$(run_theirs); a=$(run_ours)
    fi
    echo "  run $r: ours ${a% *} s CPU, ${a#* } KB peak; engine ${b% *} s CPU, ${b#* } KB peak"
  done
  ours_cpu=$(cut -d' ' -f1 "$work/ours" | median)
  ours_mem=$(cut -d' ' -f2 "$work/ours" | median)
  theirs_cpu=$(cut -d' ' -f1 "$work/theirs" | median)
  theirs_mem=$(cut -d' ' -f2 "$work/theirs" | median)
  cpu=$(awk -v a="$ours_cpu" -v b="$theirs_cpu" 'BEGIN { printf "%.3f", a / b }')
  mem=$(awk -v a="$ours_mem" -v b="$theirs_mem" 'BEGIN { printf "%.3f", a / b }')
  echo "  medians: ours $ours_cpu s CPU, $ours_mem KB; engine $theirs_cpu s CPU, $theirs_mem KB"
  echo "  CPU, ours / engine: $cpu  goal <= $cpu_goal: $(verdict "$cpu" "$cpu_goal")"
  echo "  peak memory, ours / engine: $mem  goal <= $memory_goal: $(verdict "$mem" "$memory_goal")"
done
