#!/usr/bin/env bash
# Sets up, builds and runs the main job: a sample model (Open CASCADE's Bottom.brep, or the .brep
# given) made into a native part file, then translated to STEP by xgeneric-translate.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
# The command and the libraries it loads (the benchmarks of the preset: scripts/build.sh release).
bash "$root/scripts/build.sh" release xgeneric-translate
sample=${1:-/usr/share/opencascade/data/occ/Bottom.brep}
out=${2:-$root/build/sample}
mkdir -p "$(dirname "$out")"
tool="$root/build/apps/xgeneric_translate/xgeneric-translate"
"$tool" --from-brep "$sample" "$out.x_t"
"$tool" "$out.x_t" "$out.step"
