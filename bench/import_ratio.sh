#!/usr/bin/env bash
# Import, whole process to whole process, file by file: xgeneric-translate IN OUT.x_b against Open
# CASCADE alone reading the same file, fixing its shape and writing it as a .brep (engine-import:
# STEPControl_Reader, IGESControl_Reader or BRepTools::Read, then ShapeFix_Shape and
# BRepTools::Write). The files: every sample model the import sweep reads (the list in
# tests/support/include/zilktest/sample_models.h, from /usr/share/opencascade/data) and the
# structure files import-models writes (Bottom as STEP in millimetres and in inches, 31 copies of
# Bottom, an assembly placing one part 2,000 times). Each run is a fresh process; the sides take
# turns (process_ratio.sh); a partial import (exit 5) counts as done. Goals: the median of the
# files' CPU ratios <= 2x, no file above 4x CPU, peak memory <= 2x on every file. Ends with the
# files' table in Markdown, the median, the worst and the load.
#   bench/import_ratio.sh [BUILD_DIR [REPETITIONS [MATCH...]]]
# BUILD_DIR defaults to build (the release preset: cmake --build --preset release --target
# xgeneric-translate engine-import import-models); REPETITIONS to 3; MATCH, parts of file names
# ("bottom", "iges/", "placed2000"), picks the files whose names hold one of them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/process_ratio.sh"
process_setup "${1:-}" "${2:-3}"
matches=("${@:3}")
translate="$build/apps/xgeneric_translate/xgeneric-translate"
engine="$build/bench/peer/engine-import"
models="$build/bench/peer/import-models"
for tool in "$translate" "$engine" "$models"; do
  [[ -x $tool ]] || { echo "no $tool: build the release preset first" >&2; exit 2; }
done
process_done_exits="0 5"
cpu_median_goal=2 cpu_file_goal=4 memory_goal=2

data=/usr/share/opencascade/data
list="$root/tests/support/include/zilktest/sample_models.h"
mkdir "$work/generated"
"$models" "$work/generated"
# name and path of every file, the sample models first, the largest generated file last
files=()
while read -r model; do files+=("$model" "$data/$model"); done < <(
  sed -n '/kModels\[\] = {/,/^};/s/^ *"\(.*\)",$/\1/p' "$list")
for model in bottom.step bottom_inch.step placed2000.step bottom31.step; do
  files+=("generated/$model" "$work/generated/$model")
done

picked() {
  ((${#matches[@]})) || return 0
  local match
  for match in "${matches[@]}"; do [[ $1 == *"$match"* ]] && return 0; done
  return 1
}

echo "import_ratio.sh: $(date -u '+%F %H:%M UTC'), $(uptime | sed 's/.*load/load/'), $reps rounds"
rows=()
ratios=()
failed=0
for ((i = 0; i < ${#files[@]}; i += 2)); do
  name=${files[i]} path=${files[i + 1]}
  picked "$name" || continue
  [[ -r $path ]] || { echo "missing: $path" >&2; rows+=("| $name | missing | | |"); ((++failed)); continue; }
  # A side that fails leaves the file's row failed; the other files still run.
  if ! (process_compare "import of $name: xgeneric-translate against engine-import" "$reps" \
        "$cpu_file_goal" "$memory_goal" "$translate $path $work/ours.x_b" \
        "$engine $path $work/engine.brep") >"$work/compare"; then
    cat "$work/compare"
    rows+=("| $name | failed | | |")
    ((++failed))
    continue
  fi
  cat "$work/compare"
  cpu=$(sed -n 's/^  CPU, ours \/ engine: \([0-9.]*\) .*/\1/p' "$work/compare")
  mem=$(sed -n 's/^  peak memory, ours \/ engine: \([0-9.]*\) .*/\1/p' "$work/compare")
  ratios+=("$cpu $mem $name")
  verdict=$(awk -v c="$cpu" -v m="$mem" -v cg="$cpu_file_goal" -v mg="$memory_goal" 'BEGIN {
    if (c <= cg && m <= mg) print "met"
    else print ((c > cg) ? "CPU NOT met" : "") ((c > cg && m > mg) ? ", " : "") ((m > mg) ? "memory NOT met" : "") }')
  rows+=("$(printf '| %s | %.2fx | %.2fx | %s |' "$name" "$cpu" "$mem" "$verdict")")
done

echo
echo "== per file, CPU and peak memory of ours / the engine's (medians of $reps rounds)"
echo "| file | CPU ratio | peak memory ratio | goal (CPU <= ${cpu_file_goal}x, memory <= ${memory_goal}x) |"
echo "| --- | --- | --- | --- |"
printf '%s\n' "${rows[@]}"
if ((${#ratios[@]})); then
  median=$(printf '%s\n' "${ratios[@]}" | cut -d' ' -f1 | process_median)
  worst_cpu=$(printf '%s\n' "${ratios[@]}" | sort -g -k1,1 | tail -1)
  worst_mem=$(printf '%s\n' "${ratios[@]}" | sort -g -k2,2 | tail -1)
  echo "median CPU ratio over ${#ratios[@]} files: $median  goal <= ${cpu_median_goal}: $(process_verdict "$median" "$cpu_median_goal")"
  echo "worst CPU ratio: ${worst_cpu%% *} (${worst_cpu#* * })  goal <= ${cpu_file_goal}: $(process_verdict "${worst_cpu%% *}" "$cpu_file_goal")"
  w=${worst_mem#* } && w=${w%% *}
  echo "worst peak memory ratio: $w (${worst_mem#* * })  goal <= ${memory_goal}: $(process_verdict "$w" "$memory_goal")"
fi
((failed == 0)) || echo "files without figures: $failed"
echo "done $(date -u '+%F %H:%M UTC'), $(uptime | sed 's/.*load/load/')"
