// The healer's repair of a surface that crosses itself: the surface lofted again through its own
// iso-curves goes on its face, or, where a sheet's face covers its whole surface, sheets made
// from the loft take the body's place.
#include <cmath>
#include <functional>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "geom/ps_surfloftutil.h"
#include "tplgy/healing/shared/ps_spancover.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/tags/ps_countfaceloops.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Iso-curves of the first loft in each direction, and of the loft tried after it.
constexpr int kLrCurves = 20;
constexpr int kLrFewerCurves = 10;

// The iso-curves and surfaces the lofts of one repair made. What no face or body took at the end
// is deleted: the kernel refuses to delete geometry in use, and tags are never reused, so a tag
// that went with a deleted body is refused too.
class LrScratch {
 public:
  LrScratch() = default;
  LrScratch(const LrScratch&) = delete;
  LrScratch& operator=(const LrScratch&) = delete;
  ~LrScratch() {
    for (const int tag : surfaces_) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag);
    for (const int tag : curves_) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag);
  }

  // The surface lofted across U (or V) through count + 1 iso-curves of the surface; 0 when the
  // loft made none.
  int Loft(int surface, const ZILKMILVector& point, int count, bool checkedCurves, bool inU) {
    Ps_SurfLoftUtil loft(surface, point, count, checkedCurves);
    // A failed loft shows as no lofted surface, whichever way it is asked.
    if (inU)
      // A failed loft shows as no lofted surface (above).
      static_cast<void>(loft.LoftUIsoCurves());
    else
      // A failed loft shows as no lofted surface (above).
      static_cast<void>(loft.LoftVIsoCurves());
    for (const int curve : loft.GetCurves()) curves_.push_back(curve);
    // An offset surface is lofted through a B-spline copy of it, made for the loft alone.
    if (loft.GetSurface() != surface && loft.GetSurface() != 0)
      surfaces_.push_back(loft.GetSurface());
    const int lofted = loft.GetLoftedSurface();
    if (lofted != 0) surfaces_.push_back(lofted);
    return lofted;
  }

 private:
  std::vector<int> surfaces_;
  std::vector<int> curves_;
};

// The surface on the face, keeping the face's sense. A refused attach is undone; only an attach
// that answered 0 (not one that needed the checks off) stands.
bool AttachLoftedSurface(int face, int surface, bool strict) {
  if (surface == 0) return false;
  ZILKMILResult result = zilkmil::kResultFailure;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    result = Ps_TrimmingUtil::AttachFaceSurface(face, surface, true, strict);
    if (result != zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
  return result == zilkmil::kResultOk && !bracket.Failed();
}

// A sheet body of the surface over its whole span into `sheet` (0 unless made); the kernel's
// result, 157 for no surface.
ZILKMILResult WholeSheetOfSurface(int surface, int& sheet) {
  sheet = 0;
  if (surface == 0) return zilkmil::kResultFailure;
  ZILKMILSpan span{};
  const ZILKMILResult spanned = PS_KERNEL_CALL(ZILKMILSurfaceGetSpan, surface, &span);
  if (spanned != zilkmil::kResultOk) return spanned;
  int made = 0;
  const ZILKMILResult result = PS_KERNEL_CALL(ZILKMILSurfaceMakeSheetBody, surface, span, &made);
  if (result != zilkmil::kResultOk) return result;
  if (made == 0) return zilkmil::kResultFailure;
  sheet = made;
  return result;
}

// The sheet of the lofted surface; when the kernel finds that surface unfit for a sheet (77), the
// sheet of the surface `fewer` lofts through fewer curves. The last making decides.
ZILKMILResult SheetWithRetry(int lofted, const std::function<int()>& fewer, int& sheet) {
  const ZILKMILResult result = WholeSheetOfSurface(lofted, sheet);
  if (result != zilkmil::kResultBadSheetSurface) return result;
  return WholeSheetOfSurface(fewer(), sheet);
}

}  // namespace

bool Ps_Healer::ReplaceSurfaceByLoft(int surface, const ZILKMILVector& point, bool strict,
                                     bool checkedCurves) {
  Ps_KernelArray<int> owners;
  if (PS_KERNEL_CALL(ZILKMILSurfaceGetOwningFaces, surface, owners.count(), owners.out()) !=
          zilkmil::kResultOk ||
      owners.Count() != 1)
    return false;
  const int face = owners[0];

  LrScratch scratch;
  const auto loft = [&](int count, bool inU) {
    return scratch.Loft(surface, point, count, checkedCurves, inU);
  };
  const int uLofted = loft(kLrCurves, true);
  if (uLofted == 0) return false;

  // Read before the attach: a surface that is attached goes, and the old one with it.
  ZILKMILSpan faceSpan{}, surfaceSpan{};
  const bool spans =
      PS_KERNEL_CALL(ZILKMILFaceGetSpan, face, &faceSpan) == zilkmil::kResultOk &&
      PS_KERNEL_CALL(ZILKMILSurfaceGetSpan, surface, &surfaceSpan) == zilkmil::kResultOk;
  if (AttachLoftedSurface(face, uLofted, strict)) return true;

  // What decides between the face's new surface and new sheets for the body.
  const bool whole = spans && Ps_SpansMatch(faceSpan, surfaceSpan);
  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILBodyGetFaces, Body, faces.count(), faces.out()) != zilkmil::kResultOk)
    faces.Release();
  const bool sheetCase = whole && BodyType == zilkmil::kBodyTypeSheet && CountFaceLoops(face) <= 1;

  bool done = false;
  if (sheetCase && faces.Count() == 1) {
    int sheet = 0;
    done = SheetWithRetry(
               uLofted, [&] { return loft(kLrFewerCurves, true); }, sheet) == zilkmil::kResultOk;
    if (done) ReplacementBody = sheet;
  } else if (sheetCase && faces.Count() > 1) {
    int lofted = 0;
    if (SheetWithRetry(
            uLofted, [&] { return loft(kLrFewerCurves, true); }, lofted) == zilkmil::kResultOk) {
      std::vector<int> others;
      for (int i = 0; i < faces.Count(); ++i)
        if (faces[i] != face) others.push_back(faces[i]);
      int rest = 0;
      if (!others.empty() &&
          PS_KERNEL_CALL(ZILKMILFaceMakeSheetBody, static_cast<int>(others.size()), others.data(),
                         &rest) == zilkmil::kResultOk &&
          rest != 0) {
        ResultBodies.Add(lofted);
        ResultBodies.Add(rest);
        done = true;
      } else {
        // Half a replacement is none: the lofted sheet goes again.
        Ps_DeleteIfAlive(lofted);
      }
    }
  } else {
    done = AttachLoftedSurface(face, loft(kLrFewerCurves, true), strict);
  }
  if (done) return true;

  // The same across V; the sheets of several faces are made across U only.
  const int vLofted = loft(kLrCurves, false);
  if (vLofted == 0) return false;
  if (AttachLoftedSurface(face, vLofted, strict)) return true;
  if (sheetCase && faces.Count() == 1) {
    int sheet = 0;
    if (SheetWithRetry(
            vLofted, [&] { return loft(kLrFewerCurves, false); }, sheet) != zilkmil::kResultOk)
      return false;
    ReplacementBody = sheet;
    return true;
  }
  return AttachLoftedSurface(face, loft(kLrFewerCurves, false), strict);
}
