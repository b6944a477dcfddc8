/*
 * Makes a pcurve again on a given surface from a copied 2D curve, with one retry when the
 * continuity check refuses, and fills in the options for trimmed sheets. Copies enter the caller's
 * list as soon as they exist, so an attempt that yields no pcurve is covered by the same clean-up.
 */
#include "tplgy/tags/ps_pcurverebuild.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "gk/gk_errmgr.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

// A copy of the 2D curve, kept for deletion; 0 when none was made.
int Ps_Copy2dCurve(int curve2d, std::vector<int>& curves2d) {
  int copy = 0;
  if (PS_KERNEL_CALL(ZILKMILCopyEntity, curve2d, &copy) == zilkmil::kResultOk && copy != 0)
    curves2d.push_back(copy);
  return copy;
}

}  // namespace

int Ps_RebuildPCurveOnSurface(int pcurve, int surface, std::vector<int>& curves2d,
                              bool* refusedForContinuity) {
  ZILKMILPCurveDef def;
  if (PS_KERNEL_CALL(ZILKMILPCurveGetData, pcurve, &def) != zilkmil::kResultOk) return 0;
  const int curve2d = def.curve_2d;
  // Just the 2D curve and the surface are exchanged; the other fields stay as read from the old
  // pcurve.
  def.curve_2d = Ps_Copy2dCurve(curve2d, curves2d);
  def.surface = surface;
  int made = 0;
  // The continuity check's refusal is expected and answered by the retry; any other is reported.
  const ZILKMILResult first = PS_KERNEL_CALL_EXPECTING(ZILKMILPCurveCreate, &def, &made);
  if (first == zilkmil::kResultNotG1Continuous) {
    // The refused copy stays in the list, so a retry can leave two entries there for the caller to
    // delete.
    def.curve_2d = Ps_Copy2dCurve(curve2d, curves2d);
    made = 0;
    if (refusedForContinuity == nullptr) {
      PS_KERNEL_CALL_DROPPED(ZILKMILPCurveCreate, &def, &made);
    } else {
      const ZILKMILResult second = PS_KERNEL_CALL_EXPECTING(ZILKMILPCurveCreate, &def, &made);
      if (second == zilkmil::kResultNotG1Continuous) {
        *refusedForContinuity = true;
        // Cleared so that a refusal returns 0 whatever the call left in the output.
        made = 0;
      } else if (second != zilkmil::kResultOk) {
        Gk_ErrMgr::doAssert(__FILE__, __LINE__);
        made = 0;
      }
    }
  } else if (first != zilkmil::kResultOk) {
    Gk_ErrMgr::doAssert(__FILE__, __LINE__);
    made = 0;
  }
  return made;
}

ZILKMILSurfaceMakeTrimmedSheetOpt Ps_TrimmedSheetOptions() {
  ZILKMILSurfaceMakeTrimmedSheetOpt options;
  options.check_loops = 1;
  options.repair = 1;
  options.correct_orientation = 1;
  return options;
}
