// Ps_Stitcher: sews the sheet bodies of a list of body tags with a series of gap tolerances and
// rewrites the list with the bodies that exist afterwards.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"

class Ps_BodyTag;

class Ps_Stitcher {
 public:
  using BodyList = ZILKDynamicArray<Ps_BodyTag*>;

  // The result of a sewing that failed; the list then names only bodies that still exist.
  static constexpr uint32_t kSewingFailed = 0x1010001;

  // Both flags cleared; the minimum and maximum tolerance read from the options.
  Ps_Stitcher();

  // Sews the sheets of the list: the non-sheet bodies keep their order and the sewn bodies follow
  // them. With requireTwo and at most one body in the list nothing is sewn. 0, or kSewingFailed.
  // XGeneric_RemoveSliverSheets first drops sliver sheets (unless "/XGeneric/AbsolutelyNoHealing");
  // XGeneric_SewBody_true_RollbackSewOnError chooses SewWithRollback (else SewStepped). The sewing
  // tolerance options are as they were when it returns, also when it leaves by an exception.
  [[nodiscard]] ZILPResult Stitch(BodyList& bodies, bool requireTwo);

  // The outcome of the last sewing: the kernel returned problem groups; a check of a sewn body
  // reported a fault that was neither a failure nor repaired.
  bool HasProblemGroups() const { return problemGroups_; }
  bool HasCheckFaults() const { return checkFaults_; }

  // Re-reads the stored minimum and maximum, then, when the smallest face area a of the sheets is
  // below the stored minimum and the largest b below the stored maximum, sets XGeneric_MinSewTol
  // to a and XGeneric_MaxSewTol to b / 3 (faces of area below 1e-10 do not count). The stored
  // values stay as they were.
  void TolerancesFromFaceAreas(BodyList& bodies);
  // Writes the stored minimum and maximum back into XGeneric_MinSewTol and XGeneric_MaxSewTol.
  [[nodiscard]] ZILPResult RestoreTolerances();

  double GetMinimumTolerance() const { return minimum_; }
  double GetMaximumTolerance() const { return maximum_; }

  // The two sewing variants. Both leave the list naming only existing bodies.
  // SewWithRollback sews copies of the sheets: on failure the copies and what was sewn from them
  // go and the list is as it was; on success the input sheets are deleted.
  [[nodiscard]] static ZILPResult SewWithRollback(BodyList& bodies, bool& problemGroups,
                                                  bool& checkFaults);
  // SewStepped sews the sheets themselves and repairs check fault 20 of the results by imprinting
  // a point; with "DeepHealing", a sewn body whose faces cross is replaced by the healer's sheet
  // pieces of it. On success or failure the list names every body the sewing leaves: the
  // non-sheet bodies, the sewn and unsewn ones, and any input sheet that still holds faces (one
  // left without faces is deleted). A sewn body the validity check finds badly faulty stays
  // listed, raises the check-fault flag and fails the sewing; so does a sewing that leaves nothing.
  [[nodiscard]] static ZILPResult SewStepped(BodyList& bodies, bool& problemGroups,
                                             bool& checkFaults);

 private:
  double minimum_ = 0.0;
  double maximum_ = 0.0;
  bool problemGroups_ = false;
  bool checkFaults_ = false;
};
