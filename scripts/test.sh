#!/usr/bin/env bash
# Sets up, builds and runs every test. Usage: scripts/test.sh [release|sanitize]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$kind"
dir="$root/build"; [ "$kind" = sanitize ] && dir="$root/build-san"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 600
