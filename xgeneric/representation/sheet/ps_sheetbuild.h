// What a face's sheet build (Ps_SheetBody::Build) keeps while it runs: the loops it took, the
// order it took their curves in, the sheet it set aside for a rebuild, and how the body check
// judged a sheet.
#pragma once

#include <vector>

class Ps_BodyTag;

namespace ps_sheetbuild {

// The body check a face's sheet is judged by reports up to this many faults.
inline constexpr int kFaultLimit = 100;

// How the body check judged a sheet: faulty when the check failed or found any fault, and what
// the last fault it reported was.
struct Verdict {
  bool faulty = false;
  // The last fault: an edge lacking the 3D curve it needs; a vertex off its edge's curve.
  bool lastNeedsCurve = false;
  bool lastVertexOff = false;
};

// The body check of a face's sheet (up to kFaultLimit faults, boxes checked, the geometry left to
// the curve test).
[[nodiscard]] Verdict CheckSheet(const Ps_BodyTag* sheet);

struct BuildState {
  // The bodies held before the build: an abort passing through gives back the rest.
  int bodiesAtEntry = 0;
  Ps_BodyTag* sheetAtEntry = nullptr;
  // Loops whose curves the last import took (a failed loop ends the walk).
  int loopsTaken = 0;
  // The listed pcurves in the order the last import took them.
  std::vector<int> importOrder;
  // The sheet set aside while the face is trimmed again.
  Ps_BodyTag* oldSheet = nullptr;
  // The trimming again was given up at a loop.
  bool abandoned = false;
};

}  // namespace ps_sheetbuild
