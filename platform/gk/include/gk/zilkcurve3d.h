// ZILKCurve3D: a toolkit 3D curve as the callers hold it: a base curve seen through a linear
// parameter map. The map takes the base curve's parameter s to the curve's parameter
// t = scale * s + shift, so the curve at t is the base curve at (t - shift) / scale.
#pragma once

#include <cstdint>

#include "gk/gk_export.h"
#include "gk/zilkbasecurve3d.h"

class ZILKCurve3D;
using ZILKCurve3DHandle = Gk_Handle<ZILKCurve3D>;

class GK_API ZILKCurve3D : public Gk_ReferenceCount {
 public:
  // A new curve over the base with the map (identity by default). A map whose apply flag is off
  // counts as the identity. An empty base or a map of scale 0 gives an empty handle.
  static ZILKCurve3DHandle Create(const ZILKBaseCurve3DHandle& base,
                                  const Gk_LinMap& map = Gk_LinMap());

  const char* GetName() const override { return "ZILKCurve3D"; }
  const ZILKBaseCurve3DHandle& getBase() const { return base_; }
  const Gk_LinMap& getMap() const { return map_; }
  // A deep copy: the base is cloned (an empty handle when the base cannot be cloned).
  ZILKCurve3DHandle Copy() const;

  ZILKCurveType::Enum GetZILKCurveType() const { return base_->GetZILKCurveType(); }
  // Position and derivatives in the curve's parameter (derivative k scaled by 1 / scale^k).
  ZILKPoint3D eval(double t, ZILKCurveDerivatives3D* ders = nullptr) const;
  double invert(const ZILKPoint3D& p, ZILKCurveDerivatives3D* ders = nullptr) const;
  // Domains below are in the curve's parameter.
  double length(const Gk_Domain& domain) const;
  Gk_Domain getDomain() const;
  [[nodiscard]] ZILPResult GetBoundingBox(const Gk_Domain& domain, ZILKBox3D& box) const;
  // The B-spline form in the curve's parameter.
  ZILKBSplineDef3D bspline() const;
  ZILKBSplineDef3D bspline(const Gk_Domain& domain, double tol, ZILPResult* err = nullptr) const;
  // Sets the callback's map to this curve's map, then traverses the base (see
  // gk/zilkcurvecallback.h). A null callback does nothing.
  void traverse(ZILKCurveCallback3D* callback) const;
  uint32_t GetPersistentIdentifier() const { return id_; }
  // Leaves the registry of live geometry (gk/gk_geometryregistry.h).
  ~ZILKCurve3D() override;

 private:
  ZILKCurve3D(const ZILKBaseCurve3DHandle& base, const Gk_LinMap& map);
  Gk_Domain toBase(const Gk_Domain& domain) const;

  ZILKBaseCurve3DHandle base_;
  Gk_LinMap map_;
  uint32_t id_;
};
