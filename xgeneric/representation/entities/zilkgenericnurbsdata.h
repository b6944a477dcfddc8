// ZILKGenericNurbsData: the NURBS data a geometry exporter hands out for a curve or a 2D curve
// (control points with separate weights, distinct knots with multiplicities, closure), read into
// the toolkit's B-spline definitions; the exporter's arrays go back to it at once.
#pragma once

#include "dravo/zilk_identifier.h"
#include "gk/zilkbsplinedef.h"
#include "zilkbase/zilp_result.h"

class ZILKGeometryExporter;

class ZILKGenericNurbsData {
 public:
  // The exporter's answer for the curve (or 2D curve) and its definition: empty when the answer
  // is a failure or the data cannot make one (no degree, fewer than two control points or knots,
  // a missing array). A periodic curve handed out folded (each control point once, the knots of
  // one period) is unwrapped.
  [[nodiscard]] static ZILPResult ReadCurve(ZILKGeometryExporter& exporter,
                                            const ZILKIdentifier& curve, ZILKBSplineDef3D& def);
  [[nodiscard]] static ZILPResult ReadPCurve(ZILKGeometryExporter& exporter,
                                             const ZILKIdentifier& pcurve, ZILKBSplineDef2D& def);

  // Counts and arrays as the exporter's NURBS query fills them; zero and null before the call.
  int degree = 0;
  int numberOfPoints = 0;
  double* points = nullptr;
  int numberOfKnots = 0;
  double* knots = nullptr;
  int* multiplicities = nullptr;
  double* weights = nullptr;  // null: every weight is 1
  int closure = 0;

  // The definition of the data read (dimension 3 or 2 per control point), as above.
  ZILKBSplineDef3D Curve() const;
  ZILKBSplineDef2D PCurve() const;
};
