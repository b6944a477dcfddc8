/*
 * Builds a trimmed sheet from private copies of a surface and its pcurves, then drops the copies
 * the kernel lets go. The constructor copies the surface first, because each pcurve is rebuilt on
 * that copy, and one flag records a continuity refusal. MakeSheet tests that flag before it hands
 * the copies to the kernel inside a rollback bracket. DeleteCopies runs once, at the latest from
 * the destructor.
 */
#include "tplgy/tags/ps_trimsheetattempt.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_errmgr.h"
#include "tplgy/tags/ps_pcurverebuild.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"

Ps_TrimSheetAttempt::Ps_TrimSheetAttempt(int surface, int count, const int* pcurves)
    : pcurves_(count > 0 ? static_cast<size_t>(count) : 0, 0) {
  if (PS_KERNEL_CALL(ZILKMILCopyEntity, surface, &surface_) != zilkmil::kResultOk) surface_ = 0;
  // A copy that was not made is a failure of its own (the kernel's answer may still be 0).
  if (surface_ == 0) Gk_ErrMgr::doAssert("the surface was not copied", __FILE__, __LINE__);
  for (size_t i = 0; i < pcurves_.size(); ++i)
    pcurves_[i] =
        Ps_RebuildPCurveOnSurface(pcurves[i], surface_, curves2d_, &refusedForContinuity_);
}

void Ps_TrimSheetAttempt::MakeSheet(const ZILKMILDomain* intervals, const int* loopNumbers,
                                    const int* setNumbers, double tolerance, ZILKMILResult& result,
                                    int& sheet, int& check) {
  if (refusedForContinuity_) {
    result = zilkmil::kResultNotG1Continuous;
    sheet = 0;
    return;
  }
  ZILKMILSurfaceTrimDataDef data;
  // Slots holding 0 are counted too, so entry i of the intervals, loop and set numbers still
  // belongs to pcurve i.
  data.n_curves = static_cast<int>(pcurves_.size());
  data.curves = pcurves_.data();
  data.intervals = const_cast<ZILKMILDomain*>(intervals);
  data.loop_numbers = const_cast<int*>(loopNumbers);
  data.set_numbers = const_cast<int*>(setNumbers);
  const ZILKMILSurfaceMakeTrimmedSheetOpt options = Ps_TrimmedSheetOptions();
  int made = 0;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    // The kernel writes to a local, so a call that raises partway cannot change the caller's
    // check.
    int answered = check;
    const ZILKMILResult r =
        PS_KERNEL_CALL_EXPECTING(ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves, surface_, &data,
                                 tolerance, &options, &made, &answered);
    if (r != zilkmil::kResultOk && r != zilkmil::kResultNotG1Continuous)
      Gk_ErrMgr::doAssert(__FILE__, __LINE__);
    result = r;
    check = answered;
  });
  bracket.Close();
  // A sheet of work that went back to the milestone is gone with it.
  sheet = bracket.RolledBack() ? 0 : made;
}

void Ps_TrimSheetAttempt::DeleteCopies() {
  if (deleted_) return;
  deleted_ = true;
  // Pcurves go first: they are built on the curves and the surface, which the kernel will not
  // delete while in use.
  for (int& pcurve : pcurves_)
    if (pcurve != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &pcurve);
  for (const int curve : curves2d_) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &curve);
  if (surface_ != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &surface_);
}
