// Ps_PCurveTranslator: turns a toolkit 2D curve in a toolkit surface's parameter plane into a new
// kernel curve in the parameter plane of the matching kernel surface (x = u, y = v, in z = 0).
// Lines become kernel lines, B-splines kernel B-spline curves; ellipses are not supported.
#pragma once

#include "gk/gk_bilinmap.h"
#include "gk/gk_domain.h"
#include "gk/gk_surfapproxinfo.h"
#include "gk/zilkbasecurve2d.h"
#include "gk/zilkcurvecallback.h"

class Ps_PCurveTranslator : public ZILKCurveCallback2D {
 public:
  // domain: the coedge's parameter domain; surfaceMap: from kernel surface parameters to toolkit
  // surface parameters (the callbacks use its inverse); approxInfo: the surface approximation
  // record, may be empty.
  Ps_PCurveTranslator(const Gk_Domain& domain, const Gk_BiLinMap& surfaceMap,
                      Gk_SurfApproxInfoHandle approxInfo);
  Ps_PCurveTranslator(const Ps_PCurveTranslator&) = default;
  Ps_PCurveTranslator& operator=(const Ps_PCurveTranslator&) = default;
  ~Ps_PCurveTranslator() override = default;

  // The kernel curve made by the last callback (0 before any and when none was made). The
  // translator never deletes it: the caller owns it unless GetResultCurve hands it over.
  int GetCurveTag() const { return curve_; }
  // A new adapter owning the kernel curve made last; an empty handle when there is none.
  ZILKBaseCurve2DHandle GetResultCurve() const;

  void doCallback(const ZILKBSCurveDef2D& def) override;
  // Raises the toolkit error "NOT_IMPLEMENTED".
  void doCallback(const ZILKEllipseDef2D& def) override;
  void doCallback(const ZILKLineDef2D& def) override;

  // The kernel 2D curve of a definition already in the kernel surface's parameters: periodic when
  // its control polygon wraps round, closed when its ends meet; a periodic curve the kernel
  // refuses is made once more open. 0 when none was made.
  static int CreateSplinePCurve(const ZILKBSplineDef2D& def);
  // Whether a control polygon of the degree wraps round as a periodic curve's does: its ends
  // coincide, or (above degree 1) its first point meets point s - d and point d - 1 the last.
  static bool IsPeriodicPolygon(const ZILKPolygonWeight2D& polygon, int degree);

 private:
  int curve_ = 0;
  Gk_BiLinMap surfaceMap_;
  Gk_SurfApproxInfoHandle approxInfo_;
};
