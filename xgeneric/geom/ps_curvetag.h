// Ps_CurveTag: the view of one kernel 3D curve: kind, parameter range, box, exact definitions,
// evaluation and inversion, B-spline forms (exact or approximated) and the sampling of
// intersection curves.
#pragma once

#include "gk/gk_domain.h"
#include "gk/gk_string.h"
#include "gk/zilkbox3d.h"
#include "gk/zilkbsplinedef.h"
#include "gk/zilkcurvederivatives.h"
#include "gk/zilkellipsedef.h"
#include "gk/zilkicurvedef.h"
#include "gk/zilklinedef.h"
#include "gk/zilkpoint3d.h"
#include "zilkbase/zilp_result.h"
#include "zilkmil/zilkmil_records.h"

class Ps_CurveTag {
 public:
  Ps_CurveTag() = delete;  // never allocated: the address is the kernel curve tag

  // Curve kinds shared with the curve adapter and the pcurve tag.
  enum Kind : int { kLine = 1, kConic = 2, kOther = 3, kIntersection = 4 };

  int GetTag() const;
  // 1 line, 2 circle or ellipse, 3 any other curve, 4 intersection curve.
  int GetType() const;
  static int GetType(int curve);
  // A copy of the kernel curve (null when the kernel made none).
  Ps_CurveTag* Copy() const;
  double GetLength(Gk_Domain domain) const;
  Gk_Domain GetParametrization() const;
  Gk_Domain GetDomain() const;
  // The axis-aligned box of the curve over the domain.
  [[nodiscard]] ZILPResult GetBoundingBox(Gk_Domain domain, ZILKBox3D& box) const;
  // The line of a kernel line; an empty definition for any other curve.
  ZILKLineDef3D GetLine() const;
  ZILKEllipseDef3D GetCircle() const;
  ZILKEllipseDef3D GetEllipse() const;
  // The line, circle or ellipse that a kernel trimmed curve trims (the trimmed curve runs on its
  // parameters): kLine with the line filled or kConic with the ellipse filled; 0 for any other
  // curve, and for a trimmed curve of another kind.
  int GetTrimmedConic(ZILKLineDef3D& line, ZILKEllipseDef3D& ellipse) const;
  // Position at t; the derivatives object, when given, receives the position and as many
  // derivatives as it holds entries (those the kernel does not give are the zero point).
  ZILKPoint3D Evaluate(double t, ZILKCurveDerivatives3D* derivatives = nullptr) const;
  // The parameter of the curve point nearest the point.
  double Invert(const ZILKPoint3D& point, ZILKCurveDerivatives3D* derivatives = nullptr) const;
  // Writes the curve as a wire body to a native file; false when nothing could be written.
  bool Dump(const Gk_String& path) const;

  // A new kernel B-spline curve over the domain, exact where the kernel can make it so, else
  // within a tolerance that grows until the kernel succeeds; 0 when every try failed. The flag
  // is set when the kernel reports the result inexact.
  int CreateBSplineCurve(Gk_Domain domain, bool& inexact) const;
  // The B-spline made by CreateBSplineCurve, read as a definition (empty when none was made).
  ZILKBSplineDef3D ToBSpline(Gk_Domain domain, double tolerance) const;
  // A kernel B-spline curve's own definition, or the B-spline form of any curve over the domain.
  ZILKBSplineDef3D GetBSpline(Gk_Domain domain) const;
  // An intersection curve sampled into the toolkit's definition (empty for other curves).
  ZILKICurveDef3D GetICurve() const;

  // The exact definition of a kernel B-spline curve (empty, with an assertion, when the kernel
  // gives none or a record that does not hold together).
  static ZILKBSplineDef3D ReadBSplineCurve(int curve);

 private:
  static ZILKMILResult EvaluateWithTangentCheck(int curve, double t, ZILKMILVector& point,
                                                ZILKMILVector& tangent);
  static double BlendEdgeTolerance(int curve, int curveClass, double tolerance);
};
