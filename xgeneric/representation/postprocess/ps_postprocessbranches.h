// The format branches of the post-processing: which work each format option chooses for a body
// import, a whole document and an assembly translation. The first option that is on chooses.
#pragma once

#include "gk/gk_option.h"
#include "zilkbase/zilp_result.h"

class Ps_DocumentTag;

class Ps_PostprocessBranches {
 public:
  // The level of the post-processing's task events.
  static constexpr int kTaskLevel = 50;

  enum class Kind { kBodies, kDocument, kAssemblies };

  // Runs the work of the first format option that is on (the branches answer 0: what they did is
  // in the document's lists). False when that format leaves this kind of document as it came;
  // true otherwise, also when no format option is on.
  static bool RunFirst(Kind kind, Ps_DocumentTag* document);
};
