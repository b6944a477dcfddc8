# Stage times of a CI run: sourced by scripts/test.sh and .ci/run. `ci_stage NAME COMMAND...` runs
# the command and prints the stage's wall time and its CPU time (user and system of every process the stage
# waited for: compilers, linkers, test processes), which is what the number of cores bounds;
# `ci_times_summary` prints every stage again with the totals. A failed stage still prints its
# times, then its exit code is returned. No line says "tests" or "passed": the closing line of
# the test runner stays the one a reader of the log looks for.
#
# A run of several scripts (.ci/run calling scripts/test.sh twice) gathers its lines in the file
# that CI_TIMES_LOG names, exported by the first caller, so that the summary lists them all.
#
# The CPU time is the shell's own `times` (its children's user and system time so far) taken
# before and after the stage; `times` runs in this shell (a subshell has children of its own),
# written to a file.

ci_times_own_log=""
if [ -z "${CI_TIMES_LOG:-}" ]; then
  CI_TIMES_LOG=$(mktemp)
  ci_times_own_log=1
  export CI_TIMES_LOG
fi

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
  printf '%s\t%s\t%s\n' "$line" "$(awk -v w0="$start" -v w1="$end" 'BEGIN { printf "%.3f", w1 - w0 }')" \
    "$(awk -v u0="$user0" -v u1="$user1" -v s0="$sys0" -v s1="$sys1" \
         'BEGIN { printf "%.3f", u1 - u0 + s1 - s0 }')" >>"$CI_TIMES_LOG"
  echo "ci-time: $line"
  return "$rc"
}

ci_times_summary() {
  echo "ci-time: every stage of this run"
  awk -F '\t' '{ print "ci-time:   " $1; w += $2; c += $3 }
       END { printf "ci-time:   %-15s %6.0f s wall (%5.1f min) %7.0f s CPU\n", "all", w, w / 60, c }' \
    "$CI_TIMES_LOG"
  rm -f "$CI_TIMES_LOG"
}

# Drops the log when this script made it (a script run on its own); the caller's summary reads it
# otherwise.
ci_times_end() {
  if [ -n "$ci_times_own_log" ]; then rm -f "$CI_TIMES_LOG"; fi
}
