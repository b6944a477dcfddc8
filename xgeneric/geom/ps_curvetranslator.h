// Ps_CurveTranslator: a toolkit curve callback that turns the definition it is handed (line,
// circle or ellipse, B-spline) into a new kernel curve, parametrised as the toolkit curve that
// was traversed, and re-expresses the callback's domain in the new curve's parameter. Its static
// members make and repair kernel B-spline curves.
#pragma once

#include "gk/gk_domain.h"
#include "gk/zilkbasecurve3d.h"
#include "gk/zilkbsplinedef.h"
#include "gk/zilkcurvecallback.h"
#include "gk/zilkmorph3d.h"
#include "zilkmil/zilkmil_codes.h"

class ZILKBSCurveDef3D;
class ZILKEllipseDef3D;
class ZILKLineDef3D;

class Ps_CurveTranslator : public ZILKCurveCallback3D {
 public:
  // The morph takes toolkit coordinates to kernel coordinates; the domain is the parameter range
  // of interest, in the parameter of the toolkit curve that will be traversed. Knot-removal mode
  // chooses how G1 breaks of B-spline curves are treated.
  Ps_CurveTranslator(const ZILKMorph3D& morph, Gk_Domain domain, bool knotRemovalMode);
  Ps_CurveTranslator(const Ps_CurveTranslator&) = default;
  Ps_CurveTranslator& operator=(const Ps_CurveTranslator&) = default;
  ~Ps_CurveTranslator() override = default;

  using ZILKCurveCallback3D::doCallback;
  void doCallback(const ZILKBSCurveDef3D& def) override;
  void doCallback(const ZILKEllipseDef3D& def) override;
  void doCallback(const ZILKLineDef3D& def) override;

  // The kernel curve made by the last callback; 0 before any and when creation failed.
  int GetCurveTag() const { return curve_; }
  // A new adapter over the curve (with an empty domain); the caller owns the kernel curve.
  ZILKBaseCurve3DHandle GetResultCurve() const;
  // Replaces the parameter map by its inverse (false, unchanged, for a map of scale 0).
  bool InvertMap();

  // The kernel line whose point at t is the definition's (root + direction s) at s = map(t),
  // moved by the morph; the domain, given in t, comes back in the line's own parameter (arc
  // length). 0 when the kernel made none.
  static int CreateLine(ZILKPoint3D root, ZILKPoint3D direction, const ZILKMorph3D& morph,
                        const Gk_LinMap& map, Gk_Domain& domain);
  // The kernel circle or ellipse (centre + major cos s + minor sin s) at s = map(t), moved by the
  // morph: a map of negative scale runs it the other way (its normal turned), a minor axis longer
  // than the major one leads (a quarter turn on). The domain, given in t, comes back in the
  // kernel curve's angle. 0 when the kernel made none.
  static int CreateConic(ZILKPoint3D centre, ZILKPoint3D major, ZILKPoint3D minor,
                         const ZILKMorph3D& morph, const Gk_LinMap& map, Gk_Domain& domain);
  // A kernel B-spline curve from a toolkit definition moved by the morph; 0 when none was made.
  static int CreateSplineCurve(const ZILKBSplineDef3D& def, const ZILKMorph3D& morph);
  // Makes a closed, tangent-continuous B-spline curve periodic; the tag may be replaced by the
  // new curve. 157 for tag 0, 0 when healing is switched off, else the last kernel result.
  static ZILKMILResult SetPeriodicIfClosed(int& curve);
  // The kernel's full geometry check finds no fault (false for tag 0).
  static bool CheckCurve(int curve);
  static bool HasG1Discontinuity(int curve);
  // Position and first derivative agree exactly at both ends of the curve's domain.
  static bool IsTangentClosed(int curve);

 protected:
  int curve_ = 0;
  bool knotRemovalMode_ = false;

 private:
  // The definition with its knots moved into the traversed curve's parameter.
  ZILKBSplineDef3D MappedDefinition(const ZILKBSplineDef3D& def) const;
  void RemoveG1Breaks(ZILKBSplineDef3D& def);
  void SmoothG1Breaks(ZILKBSplineDef3D& def);
  // Makes the curve of the definition and, only when it was made, puts it in place of the
  // current one; false (the current curve kept) when the kernel made none.
  bool ReplaceCurve(const ZILKBSplineDef3D& def);
};
