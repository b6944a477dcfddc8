// The body checks the post-processing decides by: its four check settings, and a check whose
// faults are handed back with the array owned.
#pragma once

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"

class Ps_PostprocessChecks {
 public:
  // The kernel's defaults.
  static Ps_BodyCheckOptions Default() { return Ps_BodyCheckOptions(); }
  // Confirms a sliver: no geometry check, boxes checked.
  static Ps_BodyCheckOptions SliverConfirmation() {
    return Ps_BodyCheckOptions().WithoutGeometry().WithBoxes();
  }
  // Looks at the one loop of a sheet whose mass properties are degenerate.
  static Ps_BodyCheckOptions SingleLoop() {
    return SliverConfirmation()
        .WithLoops()
        .WithFaceGeometry()
        .WithoutEdges()
        .WithCorruption()
        .WithOrientation();
  }
  // Judges what is kept under "/XGeneric/OutPutOnlyValidParts": the geometry check only under
  // "/XGeneric/StringentChecks".
  static Ps_BodyCheckOptions Validity();

  // Checks the body; false when the check cannot run (a null body too). The faults found are in
  // `faults` (empty for a clean body).
  static bool Run(int body, const Ps_BodyCheckOptions& options, Ps_KernelFaults& faults);
  // The code of the first fault the check reports; 0 for a clean body or a check that cannot run.
  static int FirstCode(int body, const Ps_BodyCheckOptions& options);
};
