#!/usr/bin/env bash
# Sets up, builds and runs every test. Usage: scripts/test.sh [test|sanitize]
# test (the default): the test preset, RelWithDebInfo with the kernel's test hooks (build-test/);
# sanitize: the same tests under AddressSanitizer and UBSan (build-san/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-test}
case "$preset" in
  test | sanitize) ;;
  *) echo "usage: $0 [test|sanitize]" >&2; exit 2 ;;
esac
# Each stage prints its wall and CPU time as it ends (scripts/ci_times.sh).
source "$root/scripts/ci_times.sh"
trap ci_times_end EXIT
label=$preset
[ "$preset" = test ] && label=plain
ci_stage setup bash "$root/scripts/setup.sh"
ci_stage "$label build" bash "$root/scripts/build.sh" "$preset"
cd "$root"
ci_stage "$label run" ctest --preset "$preset" -j "$(nproc)"
