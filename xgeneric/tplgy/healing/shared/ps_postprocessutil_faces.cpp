// Clean-ups of a body's faces: a one-face sheet made again from its surface, sliver faces
// subtracted, degenerate faces deleted and the body sewn again.
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_span.h"
#include "tplgy/healing/shared/ps_postprocessutil.h"
#include "tplgy/healing/shared/ps_postprocessutil_detail.h"
#include "tplgy/tags/ps_facetag.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

using namespace ps_postprocess;

namespace {

// Fault codes of the body's check (default options); *ran false when the check did not run.
std::vector<int> BodyFaultCodes(int body, bool* ran) {
  ZILKMILBodyCheckOpt options;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  *ran = PS_KERNEL_CALL(ZILKMILCheckBody, body, &options, &n, &faults) == zilkmil::kResultOk;
  std::vector<int> codes;
  for (int i = 0; faults != nullptr && i < n; ++i) codes.push_back(faults[i].code);
  if (faults != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
  return codes;
}

int GeometryFaultCount(int geometry) {
  ZILKMILGeomCheckOpt options;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  if (PS_KERNEL_CALL(ZILKMILGeometryCheck, geometry, &options, &n, &faults) != zilkmil::kResultOk)
    n = -1;
  if (faults != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
  return n;
}

// A face whose area is small beside its periphery.
bool IsSliverFace(int face) {
  double amount = -1.0, periphery = -1.0;
  if (!Ps_TrimmingUtil::GetMassProps(&face, &amount, &periphery)) return false;
  return periphery > kNoPeriphery && SliverRatio(amount, periphery) < kSliverFaceRatio;
}

// The face's span as the tag class gives it (a recorded span first); false when there is none to
// read: a span the kernel could not give is no evidence of a degenerate face.
bool ReadSpan(int face, Gk_Span* span) {
  const Ps_FaceTag* tag = Ps_TagPointer<Ps_FaceTag>(face);
  bool recorded = false;
  const Gk_Span attrib = tag->GetAttribSpan(recorded);
  if (recorded) {
    *span = attrib;
    return true;
  }
  ZILKMILSpan kernel;
  if (PS_KERNEL_CALL(ZILKMILFaceGetSpan, face, &kernel) != zilkmil::kResultOk) return false;
  *span = Ps_FaceTag::ToSpan(kernel.u_low, kernel.v_low, kernel.u_high, kernel.v_high);
  return true;
}

bool IsDegenerateFace(int face) {
  if (face == 0) return false;
  Gk_Span span;
  if (ReadSpan(face, &span) && span.isDegenerate()) return true;
  return IsSliverFace(face);
}

}  // namespace

bool Ps_PostProcessUtil::RemakeSheetFromSurface() {
  if (body_ == 0) return false;
  const std::vector<int> faces = Ps_BodyFaces(body_);
  if (faces.size() != 1) return false;

  bool redundant = false;
  {
    Ps_RollbackBracket bracket;
    bracket.Run([&] {
      bool ran = false;
      for (int code : BodyFaultCodes(body_, &ran))
        redundant = redundant || code == zilkmil::kFaultShortEdge;
    });
  }
  if (!redundant) return false;

  int surface = 0;
  if (PS_KERNEL_CALL(ZILKMILFaceGetSurface, faces[0], &surface) != zilkmil::kResultOk ||
      surface == 0 || GeometryFaultCount(surface) != 0)
    return false;
  ZILKMILSpan span;
  if (PS_KERNEL_CALL(ZILKMILFaceGetSpan, faces[0], &span) != zilkmil::kResultOk) return false;

  int sheet = 0;
  bool made = false;
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    if (PS_KERNEL_CALL(ZILKMILSurfaceMakeSheetBody, surface, span, &sheet) != zilkmil::kResultOk ||
        sheet == 0) {
      Ps_Rollback::GetErrorStatus() = true;
      return;
    }
    bool ran = false;
    const std::vector<int> codes = BodyFaultCodes(sheet, &ran);
    if (!ran || !codes.empty()) {
      Ps_Rollback::GetErrorStatus() = true;
      return;
    }
    made = true;
  });
  const bool failed = bracket.Failed() || !made;
  bracket.Close();
  if (failed) {
    // Without a milestone to go back to, the sheet is still there: it is not handed out.
    if (sheet != 0 && !bracket.RolledBack()) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &sheet);
    return false;
  }
  body_ = sheet;
  return true;
}

bool Ps_PostProcessUtil::RemoveSliverFaces(BodyList* bodies) {
  if (body_ == 0 || bodies == nullptr) return false;
  const std::vector<int> faces = Ps_BodyFaces(body_);
  if (faces.size() < 2) return false;

  const ChecksOff checksOff;
  MadeBodies sheets;
  for (int face : faces) {
    if (!IsSliverFace(face)) continue;
    int sheet = 0;
    if (PS_KERNEL_CALL(ZILKMILFaceMakeSheetBody, 1, &face, &sheet) == zilkmil::kResultOk)
      sheets.Add(sheet);
  }
  if (sheets.Empty()) return false;

  ZILKMILResult subtracted = zilkmil::kResultFailure;
  Ps_KernelArray<int> pieces;
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    const std::vector<int>& tools = sheets.Bodies();
    subtracted = PS_KERNEL_CALL(ZILKMILBodySubtractBodies, body_, static_cast<int>(tools.size()),
                                tools.data(), pieces.count(), pieces.out());
  });
  const bool failed = bracket.Failed() || subtracted != zilkmil::kResultOk;
  bracket.Close();
  // On failure the sheets are deleted with `sheets`; on success the subtraction absorbed them.
  if (failed) return false;
  sheets.HandOut();
  for (int i = 0; i < pieces.Count(); ++i) bodies->Add(static_cast<std::int64_t>(pieces[i]));
  return true;
}

int Ps_PostProcessUtil::DeleteDegenerateFaces(int count, const int* faces) {
  if (body_ == 0 || count < 0 || (count > 0 && faces == nullptr)) return 0;
  const ChecksOff checksOff;
  int type = zilkmil::kBodyTypeSolid;
  if (PS_KERNEL_CALL(ZILKMILBodyGetType, body_, &type) != zilkmil::kResultOk)
    type = zilkmil::kBodyTypeSolid;
  Ps_KernelArray<int> regions;
  if (PS_KERNEL_CALL(ZILKMILBodyGetLumps, body_, regions.count(), regions.out()) !=
      zilkmil::kResultOk)
    regions.Release();

  bool opened = type == zilkmil::kBodyTypeSheet;
  int deleted = 0;
  for (int i = 0; i < count; ++i) {
    if (!IsDegenerateFace(faces[i])) continue;
    if (!opened) {
      // A face is taken out of a body whose regions are all void: the solid region (the one after
      // the exterior) becomes void first. A body without one has nothing to open.
      if (regions.Count() >= 2 &&
          PS_KERNEL_CALL(ZILKMILRegionMakeVoid, regions[1]) != zilkmil::kResultOk)
        continue;
      opened = true;
    }
    if (PS_KERNEL_CALL(ZILKMILFaceDeleteFromSheetBody, faces[i]) == zilkmil::kResultOk) ++deleted;
  }
  if (opened) StitchBody();
  return deleted;
}

bool Ps_PostProcessUtil::DeleteAllDegenerateFaces() {
  if (body_ == 0) return false;
  const std::vector<int> faces = Ps_BodyFaces(body_);
  if (faces.size() < 2) return false;
  return DeleteDegenerateFaces(static_cast<int>(faces.size()), faces.data()) > 0;
}
