// Ps_VertexTag: the view of one kernel vertex: its point, the edges, coedges and faces that meet
// at it, and the widening of its tolerance to the gaps around it.
#pragma once

#include "gk/zilkpoint3d.h"
#include "zilkbase/zilk_dynamic_array.h"

class Ps_EdgeTag;
class Ps_CoedgeTag;
class Ps_FaceTag;

class Ps_VertexTag {
 public:
  Ps_VertexTag() = delete;  // never allocated: the address is the kernel tag

  int GetTag() const;
  ZILKPoint3D GetPoint() const;
  // The position into point when the kernel gives it; false, with point as it was, otherwise.
  [[nodiscard]] bool ReadPoint(ZILKPoint3D& point) const;
  ZILKDynamicArray<Ps_EdgeTag*> GetEdges() const;
  Ps_EdgeTag* GetEdgeAt(int index) const;
  int GetNumberOfEdges() const;
  // One entry per edge of GetEdges: the edge's first coedge, null for a wire edge.
  ZILKDynamicArray<Ps_CoedgeTag*> GetCoedges() const;
  ZILKDynamicArray<Ps_FaceTag*> GetFaces() const;
  // Widens the tolerance by the largest gap to the edge curves and face surfaces at the vertex;
  // false when there is no gap or the kernel refuses the tolerance.
  bool SetToleranceFromGaps();
};
