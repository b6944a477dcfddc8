// Ps_EdgeTag: the view of one kernel edge: vertices, coedges, curve, domain and sense, the
// wire-edge test, and the two tolerance repairs the healing and export code use.
#pragma once

#include "gk/gk_domain.h"
#include "gk/zilkcurve3d.h"
#include "gk/zilkpoint3d.h"
#include "zilkbase/zilk_dynamic_array.h"

class Ps_CoedgeTag;
class Ps_VertexTag;

class Ps_EdgeTag {
 public:
  Ps_EdgeTag() = delete;  // never allocated: the address is the kernel tag

  int GetTag() const;
  // The edge's curve (0 for none), after the optional tolerance reset of curveless edges.
  int GetCurveTag() const;
  // The edge's extent in its curve's parameters, negated when the edge runs against its curve.
  Gk_Domain GetDomain() const;
  bool IsForward() const;
  // The curve in its own direction, limited to the edge's extent.
  ZILKCurve3DHandle GetCurve() const;
  // The curve running along the edge.
  ZILKCurve3DHandle GetOrientedCurve() const;
  Ps_VertexTag* GetStartVertex() const;
  Ps_VertexTag* GetEndVertex() const;
  ZILKDynamicArray<Ps_CoedgeTag*> GetCoedges() const;
  Ps_CoedgeTag* GetCoedgeAt(int index) const;
  int GetNumberOfCoedges() const;
  Ps_CoedgeTag* GetFirstCoedge() const;
  bool IsWireEdge() const;
  // Minimum distance from the point to the edge's curve; 0 when the edge has no curve.
  double GetDistanceToCurve(ZILKPoint3D point) const;
  // Raises the edge tolerance to the gap between its curve and its faces, within 1 % of the
  // edge's length; true when nothing was needed or the kernel took a tolerance.
  bool SetToleranceFromGaps();
  void Dump() const {}

  // The sense byte, curve and interval of the kernel's edge geometry (the precision pre-step
  // not applied). False when the kernel gave no geometry.
  static bool ReadGeometry(int edge, int& curve, Gk_Domain& interval, bool& forward);

 private:
  // Resets the tolerance of a curveless edge with both vertices, when the session asks for it.
  void ResetPrecision() const;
};
