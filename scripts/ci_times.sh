# Stage times of a CI run: sourced by .ci/run. `ci_stage NAME COMMAND...` runs the command and
# prints the stage's wall time and its CPU time (user and system of every process the stage
# waited for: compilers, linkers, test processes), which is what the number of cores bounds;
# `ci_times_summary` prints every stage again with the totals. A failed stage still prints its
# times, then its exit code is returned. No line says "tests" or "passed": the closing line of
# the test runner stays the one a reader of the log looks for.
#
# The CPU time is the shell's own `times` (its children's user and system time so far) taken
# before and after the stage; `times` runs in this shell (a subshell has children of its own),
# written to a file.

ci_times_lines=()
ci_times_wall_total=0
ci_times_cpu_total=0

# "USER SYS" in seconds from a file `times` wrote: its second line, the children's
# "XmY.YYYs XmY.YYYs".
ci_times_parse() {
  awk 'NR == 2 {
         split($1, u, /[ms]/); split($2, s, /[ms]/)
         printf "%.3f %.3f\n", u[1] * 60 + u[2], s[1] * 60 + s[2]
       }' "$1"
}

ci_stage() {
  local name=$1
  shift
  local before after start end user0 sys0 user1 sys1 rc=0 line
  before=$(mktemp)
  after=$(mktemp)
  times >"$before"
  start=$(date +%s.%N)
  "$@" || rc=$?
  end=$(date +%s.%N)
  times >"$after"
  read -r user0 sys0 < <(ci_times_parse "$before")
  read -r user1 sys1 < <(ci_times_parse "$after")
  rm -f "$before" "$after"
  line=$(awk -v n="$name" -v w0="$start" -v w1="$end" -v u0="$user0" -v u1="$user1" \
           -v s0="$sys0" -v s1="$sys1" -v rc="$rc" 'BEGIN {
           w = w1 - w0; u = u1 - u0; s = s1 - s0
           printf "%-15s %6.0f s wall (%5.1f min) %7.0f s CPU (%6.0f user %5.0f sys)%s",
                  n, w, w / 60, u + s, u, s, rc == 0 ? "" : "  exit " rc
         }')
  ci_times_lines+=("$line")
  ci_times_wall_total=$(awk -v a="$ci_times_wall_total" -v w0="$start" -v w1="$end" \
                          'BEGIN { printf "%.3f", a + w1 - w0 }')
  ci_times_cpu_total=$(awk -v a="$ci_times_cpu_total" -v u0="$user0" -v u1="$user1" \
                         -v s0="$sys0" -v s1="$sys1" 'BEGIN { printf "%.3f", a + u1 - u0 + s1 - s0 }')
  echo "ci-time: $line"
  return "$rc"
}

ci_times_summary() {
  local line
  echo "ci-time: every stage of this run"
  for line in "${ci_times_lines[@]}"; do echo "ci-time:   $line"; done
  awk -v w="$ci_times_wall_total" -v c="$ci_times_cpu_total" 'BEGIN {
        printf "ci-time:   %-15s %6.0f s wall (%5.1f min) %7.0f s CPU\n", "all", w, w / 60, c
      }'
}
