// The two ways the stage-2 healer re-lofts a surface that crosses itself: through the iso-curves
// away from the crossing, or through the iso-curves that pass the geometry check. A loft goes on
// the face; where the face covers its whole surface in a sheet, new sheets may take the body's
// place instead. What a way that fails made is not left behind.
#include <cmath>
#include <functional>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "geom/zilksurfaceloftutil.h"
#include "tplgy/healing/shared/ps_spancover.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/tags/ps_countfaceloops.h"
#include "util/attributes/ps_attribtransfer.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The iso-curve count of every loft made here; a loft asked for with another count takes the
// sparse subset of the full one.
constexpr int kFrCurves = 20;
constexpr int kFrSparse = 10;
// No point to keep away from.
constexpr double kFrLoftNoParameter = -1000.0;

// Geometry made for one strategy: iso-curves and lofted surfaces. At the end every one that no
// face, edge or other geometry took on is deleted; the kernel refuses to delete geometry in use.
class FrScratch {
 public:
  FrScratch() = default;
  ~FrScratch() {
    for (const int tag : made_) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag);
    for (const int tag : curves_) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag);
  }
  FrScratch(const FrScratch&) = delete;
  FrScratch& operator=(const FrScratch&) = delete;

  // The lofted surface, or 0 when the loft failed.
  int Take(ZILKMILResult lofted, const ZILKSurfaceLoftutil& loft) {
    const int surface = loft.GetSurface();
    Add(surface);
    return lofted == zilkmil::kResultOk ? surface : 0;
  }
  // The iso-curves of the loft (its sparse list is part of its full one); they go after the
  // surfaces lofted through them.
  void AddCurves(const ZILKSurfaceLoftutil& loft) {
    curves_.insert(curves_.end(), loft.FullList().begin(), loft.FullList().end());
  }

 private:
  void Add(int tag) {
    if (tag == 0) return;
    for (const int known : made_)
      if (known == tag) return;
    made_.push_back(tag);
  }
  std::vector<int> made_;
  std::vector<int> curves_;
};

// The loops of the face, the faces of the body and whether the face covers its whole surface:
// what decides between a new surface on the face and new sheets for the body.
struct FrTerms {
  bool sheetCase = false;
  int faceCount = 0;
};

FrTerms ComputeTerms(const Ps_Healer2& healer, int surface, int face) {
  FrTerms terms;
  ZILKMILSpan faceSpan, surfaceSpan;
  const bool whole =
      PS_KERNEL_CALL(ZILKMILFaceGetSpan, face, &faceSpan) == zilkmil::kResultOk &&
      PS_KERNEL_CALL(ZILKMILSurfaceGetSpan, surface, &surfaceSpan) == zilkmil::kResultOk &&
      Ps_SpansMatch(faceSpan, surfaceSpan);
  // The count alone is asked for.
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, healer.Body, &terms.faceCount, nullptr);
  terms.sheetCase =
      whole && healer.BodyType == zilkmil::kBodyTypeSheet && CountFaceLoops(face) <= 1;
  return terms;
}

// What the face check reports on the face: how many faults, and whether one of them is the
// surface crossing itself. A check that cannot run reports the face as unfit.
struct FrFaceState {
  int faults = 0;
  bool crosses = true;
};

FrFaceState FaceStateAfterCheck(int face) {
  FrFaceState state;
  Ps_KernelFaults faults;
  const ZILKMILFaceCheckOpt options;
  if (PS_KERNEL_CALL(ZILKMILFaceCheck, face, &options, faults.count(), faults.out()) !=
      zilkmil::kResultOk)
    return state;
  state.faults = faults.Count();
  state.crosses = faults.Has(zilkmil::kFaultGeomSelfIntersects);
  return state;
}

// Puts the surface on the face. The new surface stands only when the face no longer crosses
// itself and has no more faults than before; otherwise it is undone and the face keeps its old
// surface.
ZILKMILResult ReplaceWithLoftedSurface(int face, int surface, int faultsBefore) {
  if (surface == 0) return zilkmil::kResultFailure;
  ZILKMILResult result = zilkmil::kResultFailure;
  Ps_RollbackBracket step;
  step.RunLocked([&] {
    result = ZILKSurfaceLoftutil::ReplaceFaceSurface(face, surface);
    if (result == zilkmil::kResultOk) {
      const FrFaceState after = FaceStateAfterCheck(face);
      if (after.crosses) {
        result = zilkmil::kResultSelfIntersecting;
      } else if (after.faults > faultsBefore) {
        result = zilkmil::kResultFailure;
      }
    }
    if (result != zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
  });
  step.Close();
  if (result == zilkmil::kResultOk && step.Failed()) result = zilkmil::kResultFailure;
  return result;
}

// A sheet body of the surface over its whole span, into sheet.
ZILKMILResult SurfaceSheet(int surface, int& sheet) {
  sheet = 0;
  if (surface == 0) return zilkmil::kResultFailure;
  ZILKMILSpan span;
  const ZILKMILResult spanned = PS_KERNEL_CALL(ZILKMILSurfaceGetSpan, surface, &span);
  if (spanned != zilkmil::kResultOk) return spanned;
  const ZILKMILResult made = PS_KERNEL_CALL(ZILKMILSurfaceMakeSheetBody, surface, span, &sheet);
  if (made != zilkmil::kResultOk) sheet = 0;
  return made;
}

// The attributes of the source on the target; a target they could not be copied to is kept.
void CopyAttributesOrKeep(int source, int target) {
  if (source == 0 || target == 0 || source == target) return;
  const bool copied = Ps_AttribTransfer::CopyAttributes(source, target);
  // The copy reports each attribute the target refuses; the target is kept without it.
  static_cast<void>(copied);
}

// The one face of a sheet made from a surface; 0 when the sheet has another number of faces.
int SheetFace(int sheet) {
  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILBodyGetFaces, sheet, faces.count(), faces.out()) !=
          zilkmil::kResultOk ||
      faces.Count() != 1)
    return 0;
  return faces[0];
}

// The lofting of one strategy on the healer's fields.
class FrStrategy {
 public:
  FrStrategy(Ps_Healer2& healer, int face)
      : healer_(healer), face_(face), faultsBefore_(FaceStateAfterCheck(face).faults) {}

  FrScratch& Scratch() { return scratch_; }

  // The face's new surface.
  ZILKMILResult Replace(int surface) const {
    return ReplaceWithLoftedSurface(face_, surface, faultsBefore_);
  }

  // A one-face sheet body of the surface that takes the body's place.
  ZILKMILResult FaceSheet(int surface) {
    int sheet = 0;
    const ZILKMILResult made = MakeSoundSheet(surface, sheet);
    if (made != zilkmil::kResultOk) return made;
    healer_.ReplacementBody = sheet;
    return zilkmil::kResultOk;
  }

  // A sheet of the surface and a sheet of the body's other faces, which together take the body's
  // place; both or neither. retry, when given, makes the surface to try once more after the
  // kernel refused the first as unfit for a sheet.
  ZILKMILResult SplitSheet(int surface, const std::function<int()>& retry) {
    Ps_KernelArray<int> faces;
    const ZILKMILResult listed =
        PS_KERNEL_CALL(ZILKMILBodyGetFaces, healer_.Body, faces.count(), faces.out());
    if (listed != zilkmil::kResultOk) return listed;
    int lofted = 0;
    ZILKMILResult result = MakeSoundSheet(surface, lofted);
    if (result == zilkmil::kResultBadSheetSurface && retry)
      result = MakeSoundSheet(retry(), lofted);
    if (result != zilkmil::kResultOk) return result;

    std::vector<int> others;
    for (int i = 0; i < faces.Count(); ++i)
      if (faces[i] != face_) others.push_back(faces[i]);
    int rest = 0;
    const ZILKMILResult restMade =
        others.empty() ? zilkmil::kResultFailure
                       : PS_KERNEL_CALL(ZILKMILFaceMakeSheetBody, static_cast<int>(others.size()),
                                        others.data(), &rest);
    if (restMade != zilkmil::kResultOk || rest == 0) {
      // Half a replacement is none: the lofted sheet goes again.
      Ps_DeleteIfAlive(lofted);
      return restMade != zilkmil::kResultOk ? restMade : zilkmil::kResultFailure;
    }
    CopyAttributesOrKeep(healer_.Body, lofted);
    CopyAttributesOrKeep(healer_.Body, rest);
    healer_.ResultBodies.Add(lofted);
    healer_.ResultBodies.Add(rest);
    return zilkmil::kResultOk;
  }

 private:
  // A sheet of the surface that stands in for the face: kept only when its face does not cross
  // itself and has no more faults than the face had; its face takes the face's attributes.
  ZILKMILResult MakeSoundSheet(int surface, int& sheet) {
    const ZILKMILResult made = SurfaceSheet(surface, sheet);
    if (made != zilkmil::kResultOk || sheet == 0) {
      sheet = 0;
      return made != zilkmil::kResultOk ? made : zilkmil::kResultFailure;
    }
    const int face = SheetFace(sheet);
    const FrFaceState state = face != 0 ? FaceStateAfterCheck(face) : FrFaceState();
    if (face == 0 || state.crosses || state.faults > faultsBefore_) {
      Ps_DeleteIfAlive(sheet);
      sheet = 0;
      return state.crosses ? zilkmil::kResultSelfIntersecting : zilkmil::kResultFailure;
    }
    CopyAttributesOrKeep(face_, face);
    return zilkmil::kResultOk;
  }

  Ps_Healer2& healer_;
  int face_;
  int faultsBefore_;
  FrScratch scratch_;
};

// The sparse loft after a full one of the same utility; 0 when it failed.
int Sparse(FrScratch& scratch, ZILKSurfaceLoftutil& loft, bool inU) {
  const ZILKMILResult lofted = inU ? loft.LoftInU(kFrSparse) : loft.LoftInV(kFrSparse);
  return scratch.Take(lofted, loft);
}

}  // namespace

bool Ps_Healer2::FixSurfaceInterXParamCurves(int surface, int face) {
  FrStrategy strategy(*this, face);
  FrScratch& scratch = strategy.Scratch();

  ZILKSurfaceLoftutil inU(surface, SelfInterxnPoint, kFrCurves);
  const ZILKMILResult uLofted = inU.LoftInU(kFrCurves);
  scratch.AddCurves(inU);
  const int uSurface = scratch.Take(uLofted, inU);
  // A loft that made no surface gave the face nothing: the other ways are tried.
  ZILKMILResult result = uSurface != 0 ? strategy.Replace(uSurface) : zilkmil::kResultFailure;
  if (result == zilkmil::kResultOk) return true;

  const FrTerms terms = ComputeTerms(*this, surface, face);
  if (terms.sheetCase) {
    if (terms.faceCount == 1) {
      result = strategy.FaceSheet(uSurface);
      if (result == zilkmil::kResultBadSheetSurface)
        result = strategy.FaceSheet(Sparse(scratch, inU, true));
    } else {
      result = strategy.SplitSheet(uSurface, [&] { return Sparse(scratch, inU, true); });
    }
  } else {
    const int sparse = Sparse(scratch, inU, true);
    if (sparse != 0) result = strategy.Replace(sparse);
  }
  if (result == zilkmil::kResultOk) return true;

  ZILKSurfaceLoftutil inV(surface, SelfInterxnPoint, kFrCurves);
  const ZILKMILResult vLofted = inV.LoftInV(kFrCurves);
  scratch.AddCurves(inV);
  const int vSurface = scratch.Take(vLofted, inV);
  if (vSurface != 0) result = strategy.Replace(vSurface);
  if (result == zilkmil::kResultOk) return true;

  if (terms.sheetCase && terms.faceCount == 1) {
    result = strategy.FaceSheet(vSurface);
    if (result == zilkmil::kResultBadSheetSurface)
      result = strategy.FaceSheet(Sparse(scratch, inV, false));
  } else {
    const int sparse = Sparse(scratch, inV, false);
    if (sparse != 0) result = strategy.Replace(sparse);
  }
  return result == zilkmil::kResultOk;
}

bool Ps_Healer2::FixSurfaceSelfInterXParamCurve(int surface, int face) {
  FrStrategy strategy(*this, face);
  FrScratch& scratch = strategy.Scratch();
  ZILKMILUVPoint nowhere;
  nowhere.u = kFrLoftNoParameter;
  nowhere.v = kFrLoftNoParameter;

  ZILKSurfaceLoftutil inU(surface, nowhere, kFrCurves);
  const ZILKMILResult uLofted = inU.LoftInUWithValidCurves();
  scratch.AddCurves(inU);
  const int uSurface = scratch.Take(uLofted, inU);
  ZILKMILResult result = uSurface != 0 ? strategy.Replace(uSurface) : zilkmil::kResultFailure;
  if (result == zilkmil::kResultOk) return true;

  const FrTerms terms = ComputeTerms(*this, surface, face);
  if (terms.sheetCase) {
    result = terms.faceCount == 1 ? strategy.FaceSheet(uSurface)
                                  : strategy.SplitSheet(uSurface, nullptr);
  }
  if (result == zilkmil::kResultOk) return true;

  ZILKSurfaceLoftutil inV(surface, nowhere, kFrCurves);
  const ZILKMILResult vLofted = inV.LoftInVWithValidCurves();
  scratch.AddCurves(inV);
  const int vSurface = scratch.Take(vLofted, inV);
  if (vSurface != 0) result = strategy.Replace(vSurface);
  if (result != zilkmil::kResultOk && terms.sheetCase && terms.faceCount == 1)
    result = strategy.FaceSheet(vSurface);
  return result == zilkmil::kResultOk;
}
