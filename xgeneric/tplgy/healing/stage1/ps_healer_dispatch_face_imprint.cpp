// The stage-1 dispatch of a point that a face's boundary must pass through (fault 20).
#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_face_detail.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerdispatch {
namespace {

// True when the face lies on a torus whose record gives a negative major radius: its surface,
// attached again, may be all the face needs.
bool OnInvertedTorus(int face) {
  int surface = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSurface, face, &surface);
  if (surface == 0) return false;
  int surfaceClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, surface, &surfaceClass);
  if (surfaceClass != zilkmil::kClassTorus) return false;
  ZILKMILTorusDef torus;
  if (PS_KERNEL_CALL(ZILKMILGetTorus, surface, &torus) != zilkmil::kResultOk) return false;
  return torus.major_radius < 0.0;
}

// The face's surface attached again, kept only when the face then checks clean. True when it was
// kept.
bool ReattachUntilClean(Ps_Healer& healer, int face) {
  bool clean = false;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    // The re-attachment brackets its own steps: the failure is raised here, once it returned.
    if (healer.ReattachFaceSurface(face) != zilkmil::kResultOk) {
      Ps_Rollback::GetErrorStatus() = true;
      return;
    }
    Ps_KernelFaults faults;
    const Ps_FaceCheckOptions options = Ps_FaceCheckOptions().WithoutGeometry();
    const ZILKMILResult checked =
        PS_KERNEL_CALL(ZILKMILFaceCheck, face, options.Data(), faults.count(), faults.out());
    clean = checked == zilkmil::kResultOk && faults.IsEmpty();
    if (!clean) Ps_Rollback::GetErrorStatus() = true;
  });
  clean = clean && !bracket.Failed();
  bracket.Close();
  return clean;
}

// A vertex made at the position on the face's boundary. The point is the kernel's own only while
// a new vertex carries it; otherwise (refused, or a vertex already there) it goes again.
void ImprintAt(int face, const ZILKMILVector& position) {
  ZILKMILPointDef definition;
  definition.position = position;
  int point = 0;
  if (PS_KERNEL_CALL(ZILKMILCreatePoint, &definition, &point) != zilkmil::kResultOk || point == 0)
    return;
  int vertex = 0;
  int carried = 0;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    if (PS_KERNEL_CALL(ZILKMILFaceImprintPoint, face, point, &vertex) != zilkmil::kResultOk) return;
    PS_KERNEL_CALL_DROPPED(ZILKMILVertexGetPoint, vertex, &carried);
  });
  bracket.Close();
  if (carried != point) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &point);
}

}  // namespace

bool ImprintPoint(Ps_Healer& healer, const ZILKMILCheckError& fault) {
  const int face = fault.entity;
  if (OnInvertedTorus(face) && ReattachUntilClean(healer, face)) return true;
  ImprintAt(face, fault.position);
  return true;
}

}  // namespace ps_healerdispatch
