// The sewing step of the STEP and IGES post-processing: the stitcher over a list of bodies with
// its own sliver removal held off (the branches decide about slivers themselves).
#pragma once

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"

class Ps_BodyTag;

class Ps_PostprocessSewing {
 public:
  struct Outcome {
    ZILPResult result;
    bool problemGroups = false;  // the kernel's sewing returned problem groups
    bool checkFaults = false;    // a sewn body's check found faults that were not repaired
  };

  // Sews the list in place (two bodies at least; the list then names the bodies the sewing
  // leaves). "XGeneric_RemoveSliverSheets" is off while it runs and as it was afterwards.
  static Outcome Sew(ZILKDynamicArray<Ps_BodyTag*>& bodies);

  // Fires the repair event of a post-processing loop for the body at position i.
  static void FireRepairEvent(int i);
};
