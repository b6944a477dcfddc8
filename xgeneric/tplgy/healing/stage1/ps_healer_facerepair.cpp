// The healer's repairs of a face as a whole: its B-spline surface made again G1-continuous, the
// kernel's face repair after its edges were repaired, and a one-face body remade as a sheet of
// its surface.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kerneltrack.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_surfacetag.h"
#include "geom/ps_surfrecreateutil.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The attach results of the G1 re-make that a lenient run undoes.
constexpr ZILKMILResult kFrLenientRefusals[] = {zilkmil::kResultBadSheetSurface,
                                                zilkmil::kResultFailure};

bool IsLenientRefusal(ZILKMILResult result) {
  for (const ZILKMILResult refusal : kFrLenientRefusals)
    if (result == refusal) return true;
  return false;
}

// An attach that put the surface on the face: at once, or with the session's checks off.
bool SurfaceAttached(ZILKMILResult result) {
  return result == zilkmil::kResultOk || result == zilkmil::kResultAcceptedWithChecksOff;
}

// The new surface attached to the face in place of its own (keeping the face's sense) in a
// rollback bracket, undone when `refused` says so of the attach result. A new surface that did
// not stay on the face is deleted. `stood` tells whether the bracket's work stands.
template <class Refused>
ZILKMILResult AttachInBracket(int face, int replacement, Refused refused, bool& stood) {
  ZILKMILResult attached = zilkmil::kResultFailure;
  Ps_RollbackBracket step;
  step.RunLocked([&] {
    attached = Ps_TrimmingUtil::AttachFaceSurface(face, replacement, true, false);
    if (refused(attached)) Ps_Rollback::GetErrorStatus() = true;
  });
  step.Close();
  stood = !step.Failed();
  int now = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSurface, face, &now);
  // The kernel refuses the deletion while anything uses the new surface.
  if (replacement != 0 && now != replacement)
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &replacement);
  return attached;
}

int SurfaceOfFace(int face) {
  int surface = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSurface, face, &surface);
  return surface;
}

}  // namespace

bool Ps_Healer::RemakeFaceSurfaceG1(int face, bool lenient) {
  int faceClass = zilkmil::kClassNone;
  if (PS_KERNEL_CALL(ZILKMILEntityGetClass, face, &faceClass) != zilkmil::kResultOk ||
      faceClass != zilkmil::kClassFace)
    return false;
  const int surface = SurfaceOfFace(face);
  if (surface == 0) return false;
  int surfaceClass = zilkmil::kClassNone;
  if (PS_KERNEL_CALL(ZILKMILEntityGetClass, surface, &surfaceClass) != zilkmil::kResultOk ||
      surfaceClass != zilkmil::kClassBSplineSurface)
    return false;

  const Ps_SurfRecreateUtil rebuilt(Ps_TagPointer<Ps_SurfaceTag>(surface), false, true);
  const int replacement = rebuilt.WasMade() ? rebuilt.GetSurface() : 0;
  bool stood = false;
  if (lenient) {
    // A lenient run goes on whatever the attach did.
    AttachInBracket(face, replacement, IsLenientRefusal, stood);
    return true;
  }
  // Only a surface that is on the face and stays there counts as the repair made.
  const ZILKMILResult attached = AttachInBracket(
      face, replacement, [](ZILKMILResult r) { return !SurfaceAttached(r); }, stood);
  return stood && SurfaceAttached(attached);
}

ZILKMILResult Ps_Healer::FaceRepair(int& face) {
  {
    Ps_KernelArray<int> edges;
    PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetEdges, face, edges.count(), edges.out());
    for (int i = 0; i < edges.Count(); ++i) {
      // The face repair below decides; an edge that could not be repaired goes in as it is.
      [[maybe_unused]] const ZILKMILResult repaired = EdgeRepair(edges[i], false);
    }
  }

  ZILKMILResult result = zilkmil::kResultFailure;
  {
    Ps_KernelTrack track;
    Ps_RollbackBracket step;
    step.RunLocked([&] {
      const ZILKMILFaceRepairOpt options;
      result = PS_KERNEL_CALL(ZILKMILFaceRepair, face, &options, track.out());
    });
    step.Close();
    // A repair that raised was undone, whatever it had answered.
    if (step.Failed() && result == zilkmil::kResultOk) result = zilkmil::kResultFailure;
  }
  if (result != zilkmil::kResultSelfIntersecting) return result;

  // The surface crosses itself: made again from its net with exact poles.
  const int surface = SurfaceOfFace(face);
  if (surface == 0) return result;
  const Ps_SurfRecreateUtil rebuilt(Ps_TagPointer<Ps_SurfaceTag>(surface), true, false);
  const int replacement = rebuilt.WasMade() ? rebuilt.GetSurface() : 0;
  bool stood = false;
  const ZILKMILResult attached = AttachInBracket(
      face, replacement, [](ZILKMILResult r) { return r != zilkmil::kResultOk; }, stood);
  if (!stood && attached == zilkmil::kResultOk) return zilkmil::kResultFailure;
  return attached;
}

bool Ps_Healer::MakeSheetFromSingleFace() {
  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILBodyGetFaces, Body, faces.count(), faces.out()) != zilkmil::kResultOk ||
      faces.Count() != 1)
    return false;
  const int surface = SurfaceOfFace(faces[0]);
  if (surface == 0) return false;
  ZILKMILSpan span{};
  if (PS_KERNEL_CALL(ZILKMILFaceGetSpan, faces[0], &span) != zilkmil::kResultOk) return false;
  int sheet = 0;
  if (PS_KERNEL_CALL(ZILKMILSurfaceMakeSheetBody, surface, span, &sheet) != zilkmil::kResultOk)
    return false;
  ReplacementBody = sheet;
  return true;
}
