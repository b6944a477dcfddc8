/*
 * Deletes a sheet body together with the 2D curves and surfaces that its pcurves are built on. The
 * bases are gathered from the coedges while the sheet exists, then the sheet is deleted, and the
 * bases last, since the kernel refuses to delete geometry in use.
 */
#include "tplgy/ps_sheetgeometry.h"

#include <algorithm>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

std::vector<int> Ps_SheetPCurveBases(int sheet) {
  std::vector<int> bases;
  Ps_KernelArray<int> faces;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, sheet, faces.count(), faces.out());
  for (int f = 0; f < faces.Count(); ++f) {
    Ps_KernelArray<int> loops;
    PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetLoops, faces[f], loops.count(), loops.out());
    for (int l = 0; l < loops.Count(); ++l) {
      Ps_KernelArray<int> coedges;
      PS_KERNEL_CALL_DROPPED(ZILKMILLoopGetCoedges, loops[l], coedges.count(), coedges.out());
      for (int c = 0; c < coedges.Count(); ++c) {
        int curve = 0;
        PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeGetCurve, coedges[c], &curve);
        ZILKMILPCurveDef def;
        // The failed read serves as the class test: a coedge whose curve is not a pcurve adds
        // nothing.
        if (curve == 0 || PS_KERNEL_CALL(ZILKMILPCurveGetData, curve, &def) != zilkmil::kResultOk)
          continue;
        // A surface shared by several coedges is listed once, so its tag is not deleted twice.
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
