// ZILKCurveCallback3D and ZILKCurveCallback2D: visitors that a curve's traverse calls with its
// definition, one doCallback overload per kind of definition.
//
// Traverse protocol: a mapped curve (ZILKCurve3D, ZILKCurve2D) first sets the callback's parameter
// map to its own map (from the base curve's parameter to the curve's parameter), then has its
// base curve call the overload of its definition. A base curve traversed on its own leaves the map
// as the caller set it (identity by default, or what apply() composed in).
#pragma once

#include "gk/gk_domain.h"
#include "gk/gk_export.h"
#include "gk/gk_linmap.h"
#include "gk/zilkmorph2d.h"
#include "gk/zilkmorph3d.h"

class ZILKICurveDef3D;
class ZILKBSCurveDef3D;
class ZILKEllipseDef3D;
class ZILKLineDef3D;
class ZILKBSCurveDef2D;
class ZILKEllipseDef2D;
class ZILKLineDef2D;

namespace gk_detail {

// What a curve callback carries in either dimension: the morph, the parameter map, the domain,
// the tolerance and the count of definitions that reached the default handling.
template <class Morph>
class CurveCallbackState {
 public:
  const Morph& getMorph() const { return morph_; }
  const Gk_LinMap& getMap() const { return map_; }
  void setMap(const Gk_LinMap& map) { map_ = map; }
  // Composes map after the current one (the current map applies first).
  void apply(const Gk_LinMap& map) { map_.compose(map, false); }
  const Gk_Domain& getDomain() const { return domain_; }
  Gk_Domain& getDomain() { return domain_; }
  void setDomain(const Gk_Domain& domain) { domain_ = domain; }
  double getTolerance() const { return tol_; }
  int defaultCallbackCount() const { return defaults_; }

 protected:
  CurveCallbackState() = default;
  CurveCallbackState(const Gk_Domain& domain, double tolerance, const Morph& morph)
      : morph_(morph), domain_(domain), tol_(tolerance) {}
  CurveCallbackState(const CurveCallbackState&) = default;
  CurveCallbackState& operator=(const CurveCallbackState&) = default;
  // Not a base to delete through: callbacks are deleted as ZILKCurveCallback3D or 2D.
  ~CurveCallbackState() = default;
  void countDefault() { ++defaults_; }

  Morph morph_;
  Gk_LinMap map_;
  Gk_Domain domain_;
  double tol_ = Gk_Def::FuzzPos;

 private:
  int defaults_ = 0;
};

}  // namespace gk_detail

class GK_API ZILKCurveCallback3D : public gk_detail::CurveCallbackState<ZILKMorph3D> {
 public:
  ZILKCurveCallback3D() = default;
  ZILKCurveCallback3D(const Gk_Domain& domain, double tolerance,
                      const ZILKMorph3D& morph = ZILKMorph3D())
      : CurveCallbackState(domain, tolerance, morph) {}
  ZILKCurveCallback3D(const ZILKCurveCallback3D&) = default;
  ZILKCurveCallback3D& operator=(const ZILKCurveCallback3D&) = default;
  virtual ~ZILKCurveCallback3D() = default;

  // Intersection curves: by default handed on to the B-spline overload as their exact cubic
  // B-spline (see ZILKICurveDef3D::bspline); an empty definition reaches doDefaultCallback.
  virtual void doCallback(const ZILKICurveDef3D& def);
  virtual void doCallback(const ZILKBSCurveDef3D& def);
  virtual void doCallback(const ZILKEllipseDef3D& def);
  virtual void doCallback(const ZILKLineDef3D& def);
  // Reached by every definition a derived callback does not handle; counts them.
  virtual void doDefaultCallback();
};

class GK_API ZILKCurveCallback2D : public gk_detail::CurveCallbackState<ZILKMorph2D> {
 public:
  ZILKCurveCallback2D() = default;
  ZILKCurveCallback2D(const Gk_Domain& domain, double tolerance,
                      const ZILKMorph2D& morph = ZILKMorph2D())
      : CurveCallbackState(domain, tolerance, morph) {}
  ZILKCurveCallback2D(const ZILKCurveCallback2D&) = default;
  ZILKCurveCallback2D& operator=(const ZILKCurveCallback2D&) = default;
  virtual ~ZILKCurveCallback2D() = default;

  virtual void doCallback(const ZILKBSCurveDef2D& def);
  virtual void doCallback(const ZILKEllipseDef2D& def);
  virtual void doCallback(const ZILKLineDef2D& def);
  virtual void doDefaultCallback();
};
