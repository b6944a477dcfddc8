/*
 * Deletes a sheet together with the 2D curves and surfaces its pcurves were built on. The bases
 * are collected through faces, loops and coedges first, then the sheet goes, then the bases. The
 * order matters: once the sheet is gone its coedges cannot be walked, and while it stands its
 * pcurves still use their bases.
 */
#include "tplgy/tags/ps_sheetgeometry.h"

#include <algorithm>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

std::vector<int> Ps_SheetPCurveBases(int sheet) {
  // Plain kernel reads throughout, neither reported nor taking an abort: this serves clean-up paths
  // (destructors among them), where a refused read only means less to delete.
  std::vector<int> bases;
  Ps_KernelArray<int> faces;
  if (ZILKMILBodyGetFaces(sheet, faces.count(), faces.out()) != zilkmil::kResultOk) return bases;
  for (int f = 0; f < faces.Count(); ++f) {
    Ps_KernelArray<int> loops;
    if (ZILKMILFaceGetLoops(faces[f], loops.count(), loops.out()) != zilkmil::kResultOk) continue;
    for (int l = 0; l < loops.Count(); ++l) {
      Ps_KernelArray<int> coedges;
      if (ZILKMILLoopGetCoedges(loops[l], coedges.count(), coedges.out()) != zilkmil::kResultOk)
        continue;
      for (int c = 0; c < coedges.Count(); ++c) {
        int curve = 0;
        int curveClass = 0;
        // Coedges without a curve, or with a curve that is not a pcurve, have no bases to give.
        if (ZILKMILCoedgeGetCurve(coedges[c], &curve) != zilkmil::kResultOk || curve == 0 ||
            ZILKMILEntityGetClass(curve, &curveClass) != zilkmil::kResultOk ||
            curveClass != zilkmil::kClassPCurve)
          continue;
        ZILKMILPCurveDef def;
        if (ZILKMILPCurveGetData(curve, &def) != zilkmil::kResultOk) continue;
        // Pcurves of one face can share its surface, so a base already listed is skipped and not
        // deleted twice.
        for (const int base : {def.curve_2d, def.surface})
          if (base != 0 && std::find(bases.begin(), bases.end(), base) == bases.end())
            bases.push_back(base);
      }
    }
  }
  return bases;
}

void Ps_DeleteUnusedGeometry(const std::vector<int>& geometry) {
  // One entity per call, so a base that is still used elsewhere stays without keeping the rest
  // from going.
  for (const int entity : geometry) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &entity);
}

void Ps_DeleteSheetWithGeometry(int sheet) {
  const std::vector<int> bases = Ps_SheetPCurveBases(sheet);
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &sheet);
  Ps_DeleteUnusedGeometry(bases);
}
