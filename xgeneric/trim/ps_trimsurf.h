// Ps_TrimSurf: one face's surface cut down to the face's trimmed extent by the kernel's face
// subsetting: the new surface, its sense and the trim curves the kernel gave with it, grouped by
// trim loop; afterwards the trim curves that stand for each coedge are recorded on it.
#pragma once

#include "gk/gk_domain.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkmil/zilkmil_records.h"

class Ps_FaceTag;
class Ps_LoopTag;

class Ps_TrimSurf {
 public:
  Ps_TrimSurf() = default;

  // Subsets the face's surface, trying growing tolerances. True when the kernel made a surface
  // with at least one trim curve and every trim curve belongs to one trim set (a face of several
  // sets has no single substitute surface).
  bool SubsetFaceSurface(Ps_FaceTag* face);

  int GetNewSurface() const { return newSurface_; }
  bool GetSurfaceSense() const { return surfaceSense_; }
  ZILKDynamicArray<ZILKDynamicArray<int>> GetTrimCurves() const { return trimCurves_; }
  ZILKDynamicArray<ZILKDynamicArray<int>> GetTrimCoedges() const { return trimCoedges_; }
  ZILKDynamicArray<ZILKDynamicArray<Gk_Domain>> GetTrimIntervals() const { return trimIntervals_; }

  // Records the trim curves of the loop's group on the loop's coedges; false (reported) for a
  // loop without coedges or one whose group is not found.
  bool RecordLoopCurves(Ps_LoopTag* loop);
  // Records the group's trim curves and intervals on each coedge of the loop that they stand
  // for, and deletes the group's curves that no coedge took.
  bool RecordCoedgeCurves(Ps_LoopTag* loop, int group);

  // Groups the trim curves of a kernel trim record: consecutive curves of one loop number form
  // one group. coedges gives the coedge of each curve. True when every curve carries the first
  // curve's set number; the groups are stored either way.
  bool StoreTrimCurves(const ZILKMILSurfaceTrimDataDef& trim, const int* coedges);

 private:
  ZILKDynamicArray<ZILKDynamicArray<int>> trimCurves_;
  ZILKDynamicArray<ZILKDynamicArray<int>> trimCoedges_;
  ZILKDynamicArray<ZILKDynamicArray<Gk_Domain>> trimIntervals_;
  int newSurface_ = 0;
  bool surfaceSense_ = true;
};
