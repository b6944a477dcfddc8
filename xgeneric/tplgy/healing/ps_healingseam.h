// The one door through which the modules above the healing (the document, the import's
// representation module and the session steps) reach it. It hands out what they are meant to
// use: the two healers and their settings (Ps_Healer, Ps_Healer2), the stitcher (Ps_Stitcher) and
// the post-process utilities (Ps_PostProcessUtil), and below, the session's body healer and the
// document's list operations. The rooms behind it (shared/, stitcher/, stage1/, stage2/, cocoon/)
// and their detail headers are nobody else's business: the layer check holds every module above
// to this header.
#pragma once

#include "tplgy/healing/shared/ps_postprocessutil.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/healing/stitcher/ps_stitcher.h"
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

  // Installs the stage-1 healer behind the body operations' healer interface (first start of
  // the session), and removes it when it is the one installed (last stop).
  static void InstallBodyHealer();
  static void UninstallBodyHealer();
};
