// Ps_PCurveTag: the view of a kernel parameter-space curve (a pcurve): a B-spline curve whose x
// and y are the u and v of a surface's parameter plane, as the kernel keeps it for coedges. It
// answers kind, copy, length, ranges, box, the B-spline definition, evaluation and inversion, and
// cuts and joins pcurves into one toolkit 2D B-spline.
#pragma once

#include "gk/gk_domain.h"
#include "gk/zilkbox3d.h"
#include "gk/zilkbsplinedef.h"
#include "gk/zilkbsplineutil.h"
#include "gk/zilkcurvederivatives.h"
#include "gk/zilkcurves2d.h"
#include "gk/zilkellipsedef.h"
#include "gk/zilklinedef.h"
#include "gk/zilkpoint2d.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"
#include "zilkmil/zilkmil_records.h"

class Ps_PCurveTag {
 public:
  Ps_PCurveTag() = delete;  // never allocated: the address is the kernel tag

  int GetTag() const;

  // 3 for a kernel B-spline curve (the one kind a pcurve has), 0 for every other class.
  int GetType() const;
  static int GetType(int tag);
  // A copy of the kernel curve; 0 when the kernel made none.
  Ps_PCurveTag* Copy() const;
  // Arc length over the domain.
  double GetLength(const Gk_Domain& domain) const;
  Gk_Domain GetParametrization() const;
  Gk_Domain GetDomain() const;
  // A pcurve is always a B-spline: these report an assertion and answer empty definitions.
  ZILKLineDef2D GetLine() const;
  ZILKEllipseDef2D GetEllipse() const;
  ZILKEllipseDef2D GetCircle() const;
  // A box holding the pcurve over the domain; kFailure and a reset box when no box was found.
  [[nodiscard]] ZILPResult GetBoundingBox(const Gk_Domain& domain, ZILKBox2D& box) const;
  // The pcurve's B-spline definition (empty for a curve that is not a kernel B-spline).
  ZILKBSplineDef2D GetBSpline() const;
  static ZILKBSplineDef2D GetBSpline(int tag);
  // The same; the domain is not needed, the kernel B-spline being exact.
  ZILKBSplineDef2D ToBSpline(const Gk_Domain& domain) const;
  // The kernel's B-spline approximation of the curve over its domain (within 1e-6).
  ZILKBSplineDef2D GetApproxBSpline() const;
  // Position at t; a derivatives object of size s receives the position in entry 0 and the
  // derivatives 1 .. s - 1.
  ZILKPoint2D Evaluate(double t, ZILKCurveDerivatives2D* ders = nullptr) const;
  static ZILKPoint2D Evaluate(int tag, double t, ZILKCurveDerivatives2D* ders = nullptr);
  // The parameter of the curve point nearest p.
  double Invert(const ZILKPoint2D& p, ZILKCurveDerivatives2D* ders = nullptr) const;

  // The piece of the pcurve over the domain (the whole curve when the domain is not finite, is
  // the curve's own or does not lie inside it), reversed when sense is false. An end lying
  // beyond the curve's by no more than a parameter tolerance (1e-6 of the curve's length, at
  // least 1e-6) is taken at the curve's end.
  static ZILKBSpline2D GetSubsetBSpline(int tag, const Gk_Domain& domain, bool sense);
  // The pieces of the pcurves, tag k over (limits[2k], limits[2k + 1]), joined end to start and
  // reparametrised to the target domain; an empty handle when nothing was made. The arrays are
  // taken by handle: the caller's handles stay valid.
  static ZILKBSCurve2DHandle GetMergedBSpline(ZILKDynamicArray<int> tags,
                                              ZILKDynamicArray<double> limits,
                                              const Gk_Domain& target, bool sense);

  // Reads a kernel B-spline curve record as a toolkit 2D definition. The record may be planar
  // (dimension 2, or 3 when rational) or a curve in the plane z = 0 (dimension 3, or 4 when
  // rational); false and out untouched when the record does not make a definition.
  static bool ReadRecord(const ZILKMILBSplCrvDef& record, ZILKBSplineDef2D& out);
};
