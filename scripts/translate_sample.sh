#!/usr/bin/env bash
# Sets up, builds and runs the main job both ways on two sample models of Open CASCADE: the STEP
# file screw.step and the .brep model Bottom.brep each imported into a native part file (.x_b),
# which is translated back to STEP. Each run prints its summary; the files go to build/sample-*.
# Usage: translate_sample.sh [--shipped DIR]
#   --shipped  runs the command of a shipped layout instead (DIR/bin/xgeneric-translate, as the
#              `shipped` target lays it out; nothing is set up or built), the files in DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data=/usr/share/opencascade/data
if [ "${1:-}" = --shipped ] && [ -n "${2:-}" ]; then
  out=$(cd "$2" && pwd)
  tool="$out/bin/xgeneric-translate"
elif [ $# -eq 0 ]; then
  bash "$root/scripts/setup.sh"
  # The command and the libraries it loads (the benchmarks of the preset: scripts/build.sh release).
  bash "$root/scripts/build.sh" release xgeneric-translate
  out=$root/build
  tool="$out/apps/xgeneric_translate/xgeneric-translate"
else
  echo "usage: $0 [--shipped DIR]" >&2
  exit 2
fi
for model in "$data/step/screw.step" "$data/occ/Bottom.brep"; do
  name=$out/sample-$(basename "${model%.*}")
  "$tool" "$model" "$name.x_b"
  "$tool" "$name.x_b" "$name.step"
done
