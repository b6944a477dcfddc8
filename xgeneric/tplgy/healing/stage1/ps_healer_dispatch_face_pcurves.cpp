// The pcurve repair of the stage-1 healer: a face on a periodic surface whose edges its pcurves
// miss (pcurves shifted by part of a period) gets its pcurves made again from its edges.
#include <vector>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_face_detail.h"
#include "tplgy/healing/stage1/ps_healer_pipeline_detail.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerdispatch {
namespace {

// The kernel's parametrisation form of a periodic direction.
constexpr int kPcPeriodicForm = 2;

// The face's surface and sense, when the surface is periodic in one of its directions.
bool PeriodicSurfaceOf(int face, int& surface, ZILKMILLogical& sense) {
  if (PS_KERNEL_CALL(ZILKMILFaceGetOrientedSurface, face, &surface, &sense) != zilkmil::kResultOk ||
      surface == 0)
    return false;
  ZILKMILParamDef u, v;
  if (PS_KERNEL_CALL(ZILKMILSurfaceGetParametrization, surface, &u, &v) != zilkmil::kResultOk)
    return false;
  return u.form == kPcPeriodicForm || v.form == kPcPeriodicForm;
}

// The face's faults under the full face check (-1 when the check fails), and whether an edge
// lies off the face's surface as its pcurve puts it (18).
int PcFaceFaults(int face, bool& offSurface) {
  Ps_KernelFaults faults;
  if (ps_healerpipeline::CheckFace(face, Ps_FaceCheckOptions().Limit(100), faults) !=
      zilkmil::kResultOk)
    return -1;
  offSurface = faults.Has(zilkmil::kFaultEdgeNotOnSurface);
  return faults.Count();
}

}  // namespace

void DeleteSurfaceIfUnused(int surface) {
  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILSurfaceGetOwningFaces, surface, faces.count(), faces.out()) ==
          zilkmil::kResultOk &&
      faces.Count() == 0)
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &surface);
}

bool RemakeFacePCurves(int face) {
  // Without a milestone to go back to, a copy that did not help could not be taken back.
  if (!Ps_Rollback::IsEnabled()) return false;
  int surface = 0;
  ZILKMILLogical sense = 1;
  if (!PeriodicSurfaceOf(face, surface, sense)) return false;
  bool offBefore = false;
  const int before = PcFaceFaults(face, offBefore);
  if (before <= 0 || !offBefore) return false;

  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    // A face that takes a new surface has the pcurves it held on the old one carried over, those
    // that stray from its edges made again, each loop in one piece of the surface's parameters.
    int copy = 0;
    if (PS_KERNEL_CALL(ZILKMILCopyEntity, surface, &copy) != zilkmil::kResultOk || copy == 0 ||
        PS_KERNEL_CALL(ZILKMILFacesAttachSurfaces, 1, &face, &copy, &sense) != zilkmil::kResultOk) {
      Ps_Rollback::GetErrorStatus() = true;
      return;
    }
    bool offAfter = true;
    const int after = PcFaceFaults(face, offAfter);
    if (after < 0 || offAfter || after >= before) Ps_Rollback::GetErrorStatus() = true;
  });
  const bool stood = !bracket.Failed();
  bracket.Close();
  if (stood) DeleteSurfaceIfUnused(surface);
  return stood;
}

int RemakeShiftedPCurves(const Ps_KernelFaults& faults) {
  int stood = 0;
  for (const int face : ps_healerpipeline::FaultEntities(faults, zilkmil::kFaultEdgeNotOnSurface))
    stood += RemakeFacePCurves(face) ? 1 : 0;
  return stood;
}

}  // namespace ps_healerdispatch
