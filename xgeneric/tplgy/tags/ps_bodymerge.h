// Ps_BodyMerge: a list of kernel bodies made into one body. Solids of one solid region move into
// one body as extra regions without a boolean; other solids are united one by one; sheets, wires
// and general bodies move into the first non-solid region of the result.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"

class Ps_BodyTag;

class Ps_BodyMerge {
 public:
  // The merged body: 0 for an empty list, the body itself for a list of one. The list is
  // consumed. A body that could not be merged stays a body of its own in the kernel; callers
  // that must keep such bodies use the reporting form below.
  static Ps_BodyTag* MergeBodies(ZILKDynamicArray<Ps_BodyTag*> bodies);

  // The same merge, reporting what stayed apart: merged receives the merged body, unmerged the
  // bodies that the kernel refused to combine or unite (each still a body of its own). Success
  // only when every body went into the merged one.
  [[nodiscard]] static ZILPResult MergeBodies(ZILKDynamicArray<Ps_BodyTag*> bodies,
                                              Ps_BodyTag*& merged,
                                              ZILKDynamicArray<Ps_BodyTag*>& unmerged);

  // The first region of the body that is not solid (0 when there is none).
  static int GetOpenRegion(int body);
};
