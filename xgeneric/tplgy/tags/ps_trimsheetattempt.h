// Ps_TrimSheetAttempt: one attempt of a sheet builder that walks a tolerance series over trim
// data. Every attempt works on fresh kernel copies: a copy of the surface, and every pcurve made
// again on that copy from a fresh copy of its 2D curve, so that the caller's surface and pcurves
// are never touched by the kernel. The sheet is made from the copies under a rollback milestone.
//
// The trimmed-sheet maker builds the sheet's coedges on the pcurves it is handed: a sheet that
// stays keeps the copies it was made from as its geometry (the kernel refuses to delete them
// while it lives), so deleting the copies after any attempt takes only what no sheet holds.
#pragma once

#include <vector>

#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_records.h"

class Ps_TrimSheetAttempt {
 public:
  // Copies the surface and makes the pcurves again on the copy, in list order. A pcurve that
  // cannot be made leaves 0 in its place (the failure is reported): the kernel decides what the
  // trim data then means. One the continuity check refuses makes the attempt's answer 84.
  Ps_TrimSheetAttempt(int surface, int count, const int* pcurves);
  // Deletes the copies that nothing holds.
  ~Ps_TrimSheetAttempt() { DeleteCopies(); }
  Ps_TrimSheetAttempt(const Ps_TrimSheetAttempt&) = delete;
  Ps_TrimSheetAttempt& operator=(const Ps_TrimSheetAttempt&) = delete;

  int SurfaceCopy() const { return surface_; }
  // The pcurve copies, one per listed pcurve, in list order (0 where none was made).
  const std::vector<int>& PCurves() const { return pcurves_; }

  // The kernel's sheet from the copies with the caller's intervals, loop and set numbers, under
  // a rollback milestone with the kernel-operation lock. `result` and `check` are written only
  // when the kernel answered (work that raised keeps what they held); `sheet` is 0 when no sheet
  // was made or the work went back to the milestone. A refusal by the continuity check (84) is
  // the caller's to handle and is not reported; any other failing result is. A pcurve copy the
  // continuity check refused answers 84 at once, with no sheet and `check` as it was: the
  // caller's retry with the check off makes that copy.
  void MakeSheet(const ZILKMILDomain* intervals, const int* loopNumbers, const int* setNumbers,
                 double tolerance, ZILKMILResult& result, int& sheet, int& check);

  // Deletes each copy on its own (the pcurves, then their 2D curves, then the surface copy);
  // what a sheet still holds is refused and stays with it. Runs once; later calls do nothing.
  void DeleteCopies();

 private:
  int surface_ = 0;
  std::vector<int> pcurves_;
  std::vector<int> curves2d_;
  bool deleted_ = false;
  bool refusedForContinuity_ = false;
};
