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
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$preset"
cd "$root"
ctest --preset "$preset" -j "$(nproc)"
