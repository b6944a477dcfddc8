# Whole-process comparisons for the scripts in bench/ (sourced, not run): each side runs as a
# fresh process (cold: nothing of an earlier run is in it), the two take turns and the first one
# changes every repetition; prints each run, the medians and the CPU and peak-memory ratios with
# their goals.

# process_setup [BUILD_DIR [REPETITIONS [COPIES...]]]: the scripts' common arguments (BUILD_DIR
# defaults to $root/build, the release preset; REPETITIONS to 5; COPIES of Bottom to 1 31) and
# $work, a scratch folder removed on exit.
process_setup() {
  build=${1:-$root/build}
  reps=${2:-5}
  copies=("${@:3}")
  ((${#copies[@]})) || copies=(1 31)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# The exit codes of a run that did its work (a script may add some: an import that was partial).
process_done_exits="0"

# user + system CPU seconds and peak resident kilobytes of one command line, on one line (the
# child's own resource use, to the microsecond).
process_measure() {
  python3 - "$1" "$work/stderr" "$process_done_exits" <<'PY' || { echo "failed: $1" >&2; cat "$work/stderr" >&2; exit 1; }
import os, shlex, subprocess, sys
with open(sys.argv[2], "w") as err:
    child = subprocess.Popen(shlex.split(sys.argv[1]), stdout=subprocess.DEVNULL, stderr=err)
    _, status, usage = os.wait4(child.pid, 0)
if not os.WIFEXITED(status) or str(os.WEXITSTATUS(status)) not in sys.argv[3].split():
    sys.exit(1)
print("%.3f %d" % (usage.ru_utime + usage.ru_stime, usage.ru_maxrss))
PY
}
process_median() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
process_verdict() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g) ? "met" : "NOT met" }'; }

# process_compare LABEL REPETITIONS CPU_GOAL MEMORY_GOAL OURS_COMMAND ENGINE_COMMAND
process_compare() {
  local label=$1 reps=$2 cpu_goal=$3 memory_goal=$4 ours=$5 engine=$6 a b r
  : >"$work/ours" && : >"$work/engine"
  echo "== $label"
  for ((r = 1; r <= reps; ++r)); do
    if ((r % 2)); then
      a=$(process_measure "$ours"); b=$(process_measure "$engine")
    else
      b=$(process_measure "$engine"); a=$(process_measure "$ours")
    fi
    echo "$a" >>"$work/ours" && echo "$b" >>"$work/engine"
    echo "  run $r: ours ${a% *} s CPU, ${a#* } KB peak; engine ${b% *} s CPU, ${b#* } KB peak"
  done
  local ours_cpu ours_mem engine_cpu engine_mem cpu mem
  ours_cpu=$(cut -d' ' -f1 "$work/ours" | process_median)
  ours_mem=$(cut -d' ' -f2 "$work/ours" | process_median)
  engine_cpu=$(cut -d' ' -f1 "$work/engine" | process_median)
  engine_mem=$(cut -d' ' -f2 "$work/engine" | process_median)
  cpu=$(awk -v a="$ours_cpu" -v b="$engine_cpu" 'BEGIN { printf "%.3f", a / b }')
  mem=$(awk -v a="$ours_mem" -v b="$engine_mem" 'BEGIN { printf "%.3f", a / b }')
  echo "  medians: ours $ours_cpu s CPU, $ours_mem KB; engine $engine_cpu s CPU, $engine_mem KB"
  echo "  CPU, ours / engine: $cpu  goal <= $cpu_goal: $(process_verdict "$cpu" "$cpu_goal")"
  echo "  peak memory, ours / engine: $mem  goal <= $memory_goal: $(process_verdict "$mem" "$memory_goal")"
}
