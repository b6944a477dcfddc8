// Ps_HealingSeam: the one door through which the document reaches healing. The document sews its
// body list and drops its sliver sheets through it and includes no other healing header, so that
// the healers' own headers can change without touching the document.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"

class Ps_BodyTag;

class Ps_HealingSeam {
 public:
  // Sews the bodies in place with a stitcher built from the options (Ps_Stitcher::Stitch): with
  // `requireTwo`, a list of fewer than two bodies is left alone. The stitcher's result; the list
  // holds the bodies it leaves.
  [[nodiscard]] static ZILPResult StitchBodies(ZILKDynamicArray<Ps_BodyTag*>& bodies,
                                               bool requireTwo);
  // Deletes and drops the sliver sheets of the list (Ps_PostProcessUtil::RemoveSliverSheets).
  static void RemoveSliverSheets(ZILKDynamicArray<Ps_BodyTag*>& bodies);
};
