// Gk_BSplNetUtil: B-spline net utilities that keep the surface they are given: subsets,
// reversal, reparametrisation, joining two nets, knot removal and merging coincident control
// points. Each states how far the surface may move.
#pragma once

#include "gk/gk_export.h"
#include "gk/gk_span.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "zilkbase/zilp_result.h"

class GK_API Gk_BSplNetUtil {
 public:
  // The piece of the net over span, clamped at its four boundaries. Exact (knot insertion only):
  // the piece equals the net at every parameter of the span. The span must lie inside the net's
  // range (within the knot fuzz) with positive lengths; a periodic net is cut like an open one,
  // so a span across its seam is refused. kInvalidValue (out untouched) otherwise.
  [[nodiscard]] static ZILPResult subset(const ZILKBSplineNetDef3D& net, const Gk_Span& span,
                                         ZILKBSplineNetDef3D& out);

  // Reverses the u (inU) or v direction in place: the surface at (low + high - u, v) after is the
  // surface at (u, v) before. Exact.
  [[nodiscard]] static ZILPResult reverse(ZILKBSplineNetDef3D& net, bool inU);

  // Maps the knots affinely so that the range becomes span (each domain increasing, positive
  // length). Exact: the surface at the mapped parameter is the surface at the old one.
  [[nodiscard]] static ZILPResult reparametrise(ZILKBSplineNetDef3D& net, const Gk_Span& span);

  // Joins second after first across their common boundary: in u (inU), first's last row must
  // meet second's first row within tol, point by point; in v the columns. Second's parameter in
  // the joining direction follows first's; its other direction is mapped onto first's range and
  // both nets get the union of their knots there (exact). The joint row becomes the mean of the
  // two rows, so the result is within tol / 2 of the inputs. Needs equal degrees in both
  // directions and, for rational nets, joint weights in one ratio (kNotImplemented otherwise);
  // kInvalidValue for invalid nets or rows that do not meet.
  [[nodiscard]] static ZILPResult merge(const ZILKBSplineNetDef3D& first,
                                        const ZILKBSplineNetDef3D& second, bool inU, double tol,
                                        ZILKBSplineNetDef3D& out);

  // Removes every interior knot copy whose removal keeps the surface within tol (checked on the
  // control rows, which bounds the change of the surface). Periodic directions keep their knots.
  // removed (may be null) receives the number of knot copies removed.
  [[nodiscard]] static ZILPResult removeKnots(ZILKBSplineNetDef3D& net, double tol,
                                              int* removed = nullptr);

  // Merges control points that lie within tol of a neighbour in the net (next in u or in v):
  // each group of such points moves onto the mean of its Cartesian positions (weights kept), so
  // coincident control points become exactly one point. The surface moves by at most the largest
  // point move, which maxMove (may be null) receives; merged receives the number of points moved.
  [[nodiscard]] static ZILPResult mergeCoincidentPoles(ZILKBSplineNetDef3D& net, double tol,
                                                       int* merged = nullptr,
                                                       double* maxMove = nullptr);
};
