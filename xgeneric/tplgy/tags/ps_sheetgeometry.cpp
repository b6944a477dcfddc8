#include "tplgy/tags/ps_sheetgeometry.h"

#include <algorithm>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

std::vector<int> Ps_SheetPCurveBases(int sheet) {
  // Quiet throughout: this serves clean-up paths, where a refused read only means less to delete.
  std::vector<int> bases;
  Ps_KernelArray<int> faces;
  PS_KERNEL_CALL_QUIET(ZILKMILBodyGetFaces, sheet, faces.count(), faces.out());
  for (int f = 0; f < faces.Count(); ++f) {
    Ps_KernelArray<int> loops;
    PS_KERNEL_CALL_QUIET(ZILKMILFaceGetLoops, faces[f], loops.count(), loops.out());
    for (int l = 0; l < loops.Count(); ++l) {
      Ps_KernelArray<int> coedges;
      PS_KERNEL_CALL_QUIET(ZILKMILLoopGetCoedges, loops[l], coedges.count(), coedges.out());
      for (int c = 0; c < coedges.Count(); ++c) {
        int curve = 0;
        PS_KERNEL_CALL_QUIET(ZILKMILCoedgeGetCurve, coedges[c], &curve);
        int curveClass = 0;
        PS_KERNEL_CALL_QUIET(ZILKMILEntityGetClass, curve, &curveClass);
        if (curve == 0 || curveClass != zilkmil::kClassPCurve) continue;
        // A refused read leaves the record's tags at their default, 0.
        ZILKMILPCurveDef def;
        PS_KERNEL_CALL_QUIET(ZILKMILPCurveGetData, curve, &def);
        for (const int base : {def.curve_2d, def.surface})
          if (base != 0 && std::find(bases.begin(), bases.end(), base) == bases.end())
            bases.push_back(base);
      }
    }
  }
  return bases;
}

void Ps_DeleteUnusedGeometry(const std::vector<int>& geometry) {
  for (const int entity : geometry) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &entity);
}

void Ps_DeleteSheetWithGeometry(int sheet) {
  const std::vector<int> bases = Ps_SheetPCurveBases(sheet);
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &sheet);
  Ps_DeleteUnusedGeometry(bases);
}
