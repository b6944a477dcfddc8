// Bodies of the post-processing that take the place of another: a body's type and fault codes,
// pieces accepted only when they are no worse than the body they replace, and the clean-up of
// pieces given up.
#pragma once

#include <cstdint>
#include <set>

#include "zilkbase/zilk_dynamic_array.h"

class Ps_PostprocessPieces {
 public:
  using BodyList = ZILKDynamicArray<std::int64_t>;

  // The kernel body type; -1 when the kernel cannot tell.
  static int TypeOf(int body);
  // True when the body has exactly one loop (false when the kernel cannot list them).
  static bool HasOneLoop(int body);
  // The codes of the default check's faults; false when the check cannot run.
  static bool FaultCodes(int body, std::set<int>& codes);
  // The length of the body's edges; -1 when the kernel cannot give it.
  static double WireLength(int body);
  // True when the list names the body.
  static bool Holds(const BodyList& bodies, int body);

  // The pieces may take the body's place when there are some, the body is not among them and each
  // piece is alive, its default check finds no fault of a kind the body did not have and it takes
  // the body's attributes, and, for a wire, the pieces keep its length but for the gaps at the
  // cuts (a thousandth of it). Otherwise the pieces are deleted and the answer is false. The body
  // stays either way.
  static bool Accept(int body, const std::set<int>& bodyCodes, const BodyList& pieces);
  // The body deleted for pieces that took its place; when it cannot be deleted (an assembly places
  // it, or the kernel refuses), the pieces are deleted instead and the answer is false.
  static bool TakePlace(int body, const BodyList& pieces);
  // Accept, then TakePlace.
  static bool Replace(int body, const std::set<int>& bodyCodes, const BodyList& pieces) {
    return Accept(body, bodyCodes, pieces) && TakePlace(body, pieces);
  }
  // Deletes the pieces that are alive, except the body.
  static void Discard(const BodyList& pieces, int body);
};
