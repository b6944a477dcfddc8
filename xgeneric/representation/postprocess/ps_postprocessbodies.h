// The body-list work the post-processing branches share: lists of their own, pieces taking a
// body's place in a list, and the user told of a body left out.
#pragma once

#include <cstdint>

#include "zilkbase/zilk_dynamic_array.h"

class Ps_BodyTag;

class Ps_PostprocessBodies {
 public:
  using BodyList = ZILKDynamicArray<Ps_BodyTag*>;

  // The bodies of a list in storage of their own (a document hands out a handle to its list).
  static BodyList CopyList(const BodyList& list);
  // The pieces a repair made go to `into`; the body goes from the partition unless it is itself
  // among them or still placed.
  static void ReplaceByPieces(int body, const ZILKDynamicArray<std::int64_t>& pieces,
                              BodyList& into);
  // Tells the user that the body leaves the document, and why.
  static void ReportDropped(int body, const char* reason);
};
