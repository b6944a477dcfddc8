// The face surfaces of a body cut down to their faces, each face's attach inside its own rollback
// bracket.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_surface3.h"
#include "tplgy/document/ps_trimutilcallback.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_facetag.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

// Attaches the rebuilt surface to the face. A refusal (any result but 0 and 70), or a failure
// the bracket saw, takes the model back to the bracket's milestone and deletes the rebuilt
// surface, which no face holds then.
void AttachRebuilt(Ps_FaceTag* face, int rebuilt) {
  ZILKMILResult attached = zilkmil::kResultFailure;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    attached = Ps_TrimmingUtil::AttachFaceSurface(face->GetTag(), rebuilt, true, false);
    if (attached != zilkmil::kResultOk && attached != zilkmil::kResultAcceptedWithChecksOff)
      Ps_Rollback::GetErrorStatus() = true;
  });
  const bool failed = bracket.Failed();
  bracket.Close();
  if (!failed) return;
  // A surface whose owners cannot be read may be held: it is not deleted on a guess.
  Ps_KernelArray<int> owners;
  if (PS_KERNEL_CALL(ZILKMILSurfaceGetOwningFaces, rebuilt, owners.count(), owners.out()) ==
          zilkmil::kResultOk &&
      owners.Count() == 0)
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &rebuilt);
}

}  // namespace

void Ps_TrimmingUtil::TrimFaceSurfaces(Ps_BodyTag* body) {
  if (body == nullptr) return;
  // A face refused is dealt with here: its failure does not reach the caller's bracket.
  const bool callerStatus = Ps_Rollback::GetErrorStatus();
  const ZILKDynamicArray<Ps_FaceTag*> faces = body->GetFaces();
  for (int i = 0; i < faces.Count(); ++i) {
    Ps_FaceTag* face = faces[i];
    const int old = face->GetSurfaceTag();
    Ps_TrimUtilCallback callback(face);
    if (!callback.NeedsRebuild()) continue;
    const Gk_Surface3Handle surface = face->GetOrientedSurface();
    if (!surface.IsValid()) continue;
    surface->traverse(&callback);
    const int rebuilt = callback.GetSurface();
    if (rebuilt == old || rebuilt == 0) continue;
    AttachRebuilt(face, rebuilt);
    Ps_Rollback::GetErrorStatus() = callerStatus;
  }
}
