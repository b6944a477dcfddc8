#!/usr/bin/env bash
# Sets up, builds and runs the main job: the demo program that shows what the system does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" release
"$root/build/apps/xgeneric_demo/xgeneric_demo" "$@"
