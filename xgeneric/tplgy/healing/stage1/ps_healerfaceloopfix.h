// Ps_HealerFaceLoopFix: the repair of one face the body check reports with bad loops. The face is
// classified by its loops first: a face without loops is only marked (its caller leaves it out of
// the body), a face with a loop the kernel cannot classify gets tolerant edges, and any other face
// has its surface attached again.
#pragma once

#include "zilkmil/zilkmil_codes.h"

class Ps_HealerFaceLoopFix {
 public:
  // The kinds a face is classified as.
  static constexpr int kKindReattach = 1;      // loops, none unclassifiable (or unreadable loops)
  static constexpr int kKindUnclassified = 2;  // some loop the kernel cannot classify
  static constexpr int kKindLoopless = 3;      // no loops
  static constexpr int kKindUnknown = 4;       // not classified yet

  explicit Ps_HealerFaceLoopFix(int face) : Face(face) {}

  bool IsLoopless() const { return Loopless; }
  int GetKind() const { return Kind; }

  // Sets the kind from the face's loops; the result of the last kernel query.
  ZILKMILResult Classify();
  // Classifies the face and runs the repair of its kind; 157 for a kind without one.
  ZILKMILResult Fix();
  // Detaches the face's surface and attaches it again with the face's sense. A refused attach
  // is undone (the face keeps its surface); the result is the attach's.
  ZILKMILResult ReattachSurface();
  // Makes every edge of the face tolerant (1e-5), stopping at the first refusal.
  ZILKMILResult SetEdgeTolerances();

 private:
  bool Loopless = false;
  int Face = 0;
  int Kind = kKindUnknown;
};
