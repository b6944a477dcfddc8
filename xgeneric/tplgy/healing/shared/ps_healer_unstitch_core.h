// Ps_FaceUnstitcher: takes a body apart into sheet bodies when the kernel check finds faces that
// cross or overlap one another, and puts the pieces in the body's place wherever it is placed.
// Both healers use it; they differ only by the policy they give it.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"

// What a healer decides about the unstitching it runs.
struct Ps_UnstitchPolicy {
  // Asked before each body of a result list (or the healer's body) is taken apart; false keeps
  // that body whole. Null: every body is examined.
  bool (*mayUnstitch)() = nullptr;
  // A sheet of the remaining faces that was itself taken apart is deleted once its pieces stand
  // in its place.
  bool deleteSplitRemainder = true;
  // When the instances of the body cannot all place the new list of result bodies, the result
  // bodies taken apart are put back whole (their pieces deleted, their own instances placing them
  // again) and the answer is the list as it came in, marked as not placed.
  bool undoSplitsWhenUnplaced = false;
};

class Ps_FaceUnstitcher {
 public:
  explicit Ps_FaceUnstitcher(const Ps_UnstitchPolicy& policy) : policy_(policy) {}

  // The body's pieces: one sheet body per face the check reports as crossing or overlapping
  // another (code 25), and one sheet body of the rest; empty when nothing was taken apart, and
  // then every piece made on the way has been deleted again. A body the check finds inside out
  // (code 3) is reversed once, whatever the list answers. The body itself is never deleted.
  // With `reinstance`, every instance that placed the body places a new assembly of the pieces
  // instead; when that cannot be done for every instance the unstitching is undone (empty list)
  // so that the body, still placed, stays whole.
  [[nodiscard]] ZILKDynamicArray<int> Unstitch(int body, bool reinstance) const;

  // The list that replaces `results` (the bodies that replace `body`): with no results, the
  // body's own pieces (re-instanced); otherwise each result body replaced by its pieces (a body
  // taken apart is deleted), and the instances of `body` placing an assembly of the new list. A
  // result body that an instance places and whose instances cannot all follow its pieces stays
  // whole. `placed` (when given) tells whether the answer stands wherever the body was placed:
  // false only when a non-empty list could not be placed there.
  [[nodiscard]] ZILKDynamicArray<int> SplitBodies(int body, const ZILKDynamicArray<int>& results,
                                                  bool* placed = nullptr) const;

 private:
  bool MayUnstitch() const { return policy_.mayUnstitch == nullptr || policy_.mayUnstitch(); }

  Ps_UnstitchPolicy policy_;
};

// The unstitcher of the stage-1 healer and of the sewing: every body is examined, and a sheet of
// the remaining faces that was taken apart goes.
[[nodiscard]] Ps_FaceUnstitcher Ps_EveryBodyUnstitcher();

// The pieces Ps_EveryBodyUnstitcher makes of the body (Ps_FaceUnstitcher::Unstitch), as body tags.
[[nodiscard]] ZILKDynamicArray<class Ps_BodyTag*> Ps_UnstitchInconsistentFaces(int body,
                                                                               bool reinstance);
