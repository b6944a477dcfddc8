// Ps_CoedgeTag: the view of one kernel coedge, the use of an edge by one loop of a face: its
// edge, loop, sense, partners, vertices, domain, box, and its curve in the face's parameter space.
#pragma once

#include <cstdint>

#include "gk/gk_domain.h"
#include "gk/zilkbox3d.h"
#include "gk/zilkcurve2d.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"

class Ps_EdgeTag;
class Ps_LoopTag;
class Ps_FaceTag;
class Ps_VertexTag;

class Ps_CoedgeTag {
 public:
  Ps_CoedgeTag() = delete;  // never allocated: the address is the kernel tag

  int GetTag() const;
  bool IsForward() const;
  Ps_EdgeTag* GetEdge() const;
  Ps_LoopTag* GetLoop() const;
  Ps_FaceTag* GetFace() const;
  Ps_CoedgeTag* GetNext() const;
  Ps_CoedgeTag* GetPrevious() const;
  // Partners along the edge; null when the kernel answers the coedge itself.
  Ps_CoedgeTag* GetOutPartner() const;
  Ps_CoedgeTag* GetInPartner() const;
  // The out-partner of a forward coedge, the in-partner of a reversed one.
  Ps_CoedgeTag* GetPartner() const;
  Ps_VertexTag* GetStartVertex() const;
  Ps_VertexTag* GetEndVertex() const;
  // The edge's domain, negated for a reversed coedge.
  Gk_Domain GetDomain() const;
  // The kernel's box of the coedge. A box the kernel cannot give is a failure and leaves the
  // caller's box as it was.
  [[nodiscard]] ZILPResult GetBoundingBox(ZILKBox3D& box) const;
  // Values kept for this coedge in its loop's tag map under the key.
  void SetLoopTagValue(const char* key, int64_t value) const;
  int64_t GetLoopTagValue(const char* key) const;
  void Dump() const {}

  // The curve in the face's parameter space: the recorded trim curves, else a projection of the
  // edge curve onto the face surface; a null handle when neither gives one.
  ZILKCurve2DHandle GetPCurve() const;
  ZILKCurve2DHandle GetUVCurve() const { return GetPCurve(); }
  // The recorded trim curves only; otherwise reports on kernel SP-curves and answers null.
  ZILKCurve2DHandle GetPCurve2() const;
  ZILKCurve2DHandle GetAttribPCurve(bool& found) const;
  // The projected 2D curve's kernel tag, or 0.
  int ProjectPCurve() const;
  ZILKDynamicArray<int64_t> ProjectNativeRegionPCurve(ZILKDynamicArray<double>& intervals,
                                                      bool& found) const;
  // Readers of the coedge's record of trim curves.
  bool GetAttribSense(bool& found) const;
  ZILKDynamicArray<int64_t> GetAttribPCurves(bool& found) const;
  ZILKDynamicArray<int64_t> GetAttribCurves(bool& found) const;
  ZILKDynamicArray<double> GetAttribIntervals(bool& found) const;
  // The recorded pcurve tags; the record itself is removed (the pcurves are the caller's).
  ZILKDynamicArray<int64_t> TakeAttribPCurves() const;

  // The surface the coedge's pcurves live on: the face's recorded substitute or its own.
  static int GetFaceSurfaceTag(int coedge);
};
