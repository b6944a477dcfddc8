// The shared steps of the STEP post-processing: the body loop that heals a list of bodies one by
// one, the de-sharing of a document's root assemblies, and the part loop that heals every body
// placed in them.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"

class Ps_AssemblyTag;
class Ps_BodyTag;
class Ps_DocumentTag;

class Ps_PostprocessStep {
 public:
  // Each body of the list has its face surfaces trimmed and is healed by the stage-2 healer,
  // with the repair event after it. A body to be dropped leaves the list (and the partition,
  // with its placements given empty assemblies); one that cannot go stays. A body healed into
  // other bodies, or taken apart where its faces cross, is replaced by them at the end of the
  // list, where they are not healed again; it is deleted unless it is among them or an instance
  // still places it. `healed` (when given) receives every body the loop leaves in the list.
  static void HealBodies(ZILKDynamicArray<Ps_BodyTag*>& bodies, ZILKDynamicArray<int>* healed);

  // Makes the roots independent of one another; the document's assembly list follows the
  // replacements (a root replaced twice takes its last replacement, and a replacement the kernel
  // did not make replaces nothing). The roots as they are now, in the order given.
  static ZILKDynamicArray<Ps_AssemblyTag*> RemoveSharing(
      Ps_DocumentTag& document, const ZILKDynamicArray<Ps_AssemblyTag*>& roots);

  // Heals every body placed in the roots' trees, each once, those in `skip` left out. A part to
  // be dropped has its placements given empty assemblies (empty assemblies then go); a part
  // healed into other bodies has them placed wherever it was, and goes unless it is among them
  // or an instance still places it. Where the document's body list holds a part that is
  // replaced, its replacements take its place there.
  static void HealParts(Ps_DocumentTag& document, const ZILKDynamicArray<Ps_AssemblyTag*>& roots,
                        const ZILKDynamicArray<int>& skip);

  // Deletes a body that the results replace, unless it is among them or an instance still places
  // it (the kernel's refusal is reported); true when it went.
  static bool RetireReplaced(int body, const ZILKDynamicArray<int>& results);
};
