#!/usr/bin/env bash
# Configures and builds one tree from its preset (CMakePresets.json).
# Usage: scripts/build.sh [release|test|sanitize] [TARGET...]   (release: build/, test:
# build-test/, sanitize: build-san/; with targets, only those and what they need)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-release}
case "$preset" in
  release | test | sanitize) ;;
  *) echo "usage: $0 [release|test|sanitize]" >&2; exit 2 ;;
esac
cd "$root"
cmake --preset "$preset" >/dev/null
shift || true
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
