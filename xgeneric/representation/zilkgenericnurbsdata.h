// ZILKGenericNurbsData: the NURBS data a geometry exporter hands out for a curve or a 2D curve
// (control points with separate weights, distinct knots with multiplicities, closure), read into
// the toolkit's B-spline definitions and given back to the exporter when done.
#pragma once

#include "gk/zilkbsplinedef.h"

class ZILKGenericNurbsData {
 public:
  // Counts and arrays as the exporter's NURBS query fills them; zero and null before the call.
  int degree = 0;
  int numberOfPoints = 0;
  double* points = nullptr;
  int numberOfKnots = 0;
  double* knots = nullptr;
  int* multiplicities = nullptr;
  double* weights = nullptr;  // null: every weight is 1
  int closure = 0;

  // The definition of the data (dimension 3 or 2 per control point); empty when the data cannot
  // make one (no degree, fewer than two control points or knots, a missing array). A periodic
  // curve handed out folded (each control point once, the knots of one period) is unwrapped.
  ZILKBSplineDef3D Curve() const;
  ZILKBSplineDef2D PCurve() const;
};
