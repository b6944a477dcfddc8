// What the two face rebuilds share: the boundary of one sheet to be made (a surface copy of its
// own and the pcurves collected on it, all gone again when the boundary goes) and the deletion of
// a sheet together with the geometry its pcurves are built on.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkmil/zilkmil_records.h"

namespace ps_healerrebuild {

// One sheet's boundary: a copy of the surface, and the pcurves the collectors make on it from
// boundary edges. The sheet builder works on copies of its own, so nothing of the boundary is
// needed once the sheet is made: the copy, the pcurves made and the 2D curves they are built on
// are deleted when the boundary goes, on every way out. Curves the collectors take as they stand
// (an edge's own SP-curve) belong to the face and stay.
class TrimBoundary {
 public:
  explicit TrimBoundary(int surface);
  ~TrimBoundary();
  TrimBoundary(const TrimBoundary&) = delete;
  TrimBoundary& operator=(const TrimBoundary&) = delete;

  // The sheet bounded by the edges, whole / over the ranges in their curves' parameters; 0 when
  // the surface could not be copied, an edge could not be collected or no sheet was made.
  [[nodiscard]] int MakeSheet(const ZILKDynamicArray<int>& edges);
  [[nodiscard]] int MakeSheetInRanges(const ZILKDynamicArray<int>& edges,
                                      const ZILKDynamicArray<ZILKMILDomain>& ranges);

 private:
  int Make();

  int surface_ = 0;
  ZILKDynamicArray<int> pcurves_;
  ZILKDynamicArray<ZILKMILDomain> intervals_;
  ZILKDynamicArray<int> loopNumbers_;
  ZILKDynamicArray<int> setNumbers_;
};

// Deletes a sheet the builder made, then the geometry its coedges' pcurves are built on, which
// the kernel leaves behind when the sheet goes. Quiet: for clean-up paths.
void DeleteSheet(int sheet);

// A sheet that is deleted (DeleteSheet) when its owner goes without having released it.
class SheetOwner {
 public:
  SheetOwner() = default;
  ~SheetOwner() {
    if (tag != 0) DeleteSheet(tag);
  }
  SheetOwner(const SheetOwner&) = delete;
  SheetOwner& operator=(const SheetOwner&) = delete;

  int Release() {
    const int out = tag;
    tag = 0;
    return out;
  }

  int tag = 0;
};

}  // namespace ps_healerrebuild
