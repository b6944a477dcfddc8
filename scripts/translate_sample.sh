#!/usr/bin/env bash
# Sets up, builds and runs the main job both ways on two sample models of Open CASCADE: the STEP
# file screw.step and the .brep model Bottom.brep each imported into a native part file (.x_b),
# which is translated back to STEP. Each run prints its summary; the files go to build/sample-*.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
# The command and the libraries it loads (the benchmarks of the preset: scripts/build.sh release).
bash "$root/scripts/build.sh" release xgeneric-translate
data=/usr/share/opencascade/data
out=$root/build
tool="$out/apps/xgeneric_translate/xgeneric-translate"
for model in "$data/step/screw.step" "$data/occ/Bottom.brep"; do
  name=$out/sample-$(basename "${model%.*}")
  "$tool" "$model" "$name.x_b"
  "$tool" "$name.x_b" "$name.step"
done
