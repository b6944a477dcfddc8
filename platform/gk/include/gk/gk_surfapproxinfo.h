// Gk_SurfApproxInfo: what a surface that was replaced by an approximation keeps for the curves
// in its parameter plane (pcurves): how parameters of the original surface become parameters of
// the approximating surface.
#pragma once

#include "gk/gk_bilinmap.h"
#include "gk/gk_export.h"
#include "gk/gk_handle.h"
#include "gk/gk_span.h"
#include "gk/gk_surface3.h"
#include "gk/zilkpoint2d.h"

class GK_API Gk_SurfApproxInfo : public Gk_ReferenceCount {
 public:
  // What pcurves need: nothing (the parametrisations agree), the linear map, or each control
  // point adjusted by adjustPoint (the parametrisations differ by more than a linear map).
  enum PCurveState : int { kPCurvesUnchanged = 0, kPCurvesMapped = 1, kPCurvesAdjusted = 2 };

  // map: from the original's parameters to the approximation's; tolerance: the distance the
  // approximation keeps from the original.
  Gk_SurfApproxInfo(const Gk_BiLinMap& map, double tolerance, int state = kPCurvesMapped)
      : map_(map), tol_(tolerance), state_(state) {}
  ~Gk_SurfApproxInfo() override = default;
  const char* GetName() const override { return "Gk_SurfApproxInfo"; }

  int getPCurveState() const { return state_; }
  const Gk_BiLinMap& getMap() const { return map_; }
  double getTolerance() const { return tol_; }
  // Moves a parameter point of the original surface to the approximation's parameters; here by
  // the map.
  virtual void adjustPoint(ZILKPoint2D& uv) const { uv = map_.apply(uv); }

 private:
  Gk_BiLinMap map_;
  double tol_;
  int state_;
};
using Gk_SurfApproxInfoHandle = Gk_Handle<Gk_SurfApproxInfo>;

// Approximation info that adjusts points by projection: the original surface's point at uv is
// found on the approximation, starting from the mapped parameters (state kPCurvesAdjusted).
class GK_API Gk_SurfProjApproxInfo : public Gk_SurfApproxInfo {
 public:
  Gk_SurfProjApproxInfo(const Gk_Surface3Handle& original, const Gk_Surface3Handle& approximation,
                        const Gk_BiLinMap& map, double tolerance)
      : Gk_SurfApproxInfo(map, tolerance, kPCurvesAdjusted),
        original_(original),
        approx_(approximation) {}
  const char* GetName() const override { return "Gk_SurfProjApproxInfo"; }
  // The parameters on the approximation of the point nearest the original's point at uv; the
  // mapped point when either surface is missing.
  void adjustPoint(ZILKPoint2D& uv) const override;

 private:
  Gk_Surface3Handle original_;
  Gk_Surface3Handle approx_;
};
