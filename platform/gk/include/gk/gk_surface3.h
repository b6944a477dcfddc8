// Gk_Surface3: a toolkit surface as the callers hold it: a base surface seen through a linear
// parameter map and with a sense. The map takes the base surface's parameters (s, t) to the
// surface's parameters (u, v) = map(s, t), so the surface at (u, v) is the base surface at
// map^-1(u, v). A sense of false turns the surface's normal around; the points stay.
#pragma once

#include <cstdint>

#include "gk/gk_basesurface3.h"
#include "gk/gk_bilinmap.h"
#include "gk/gk_export.h"

class Gk_Surface3;
using Gk_Surface3Handle = Gk_Handle<Gk_Surface3>;

class GK_API Gk_Surface3 : public Gk_ReferenceCount {
 public:
  // A new surface over the base with the sense and the map (identity by default). An empty base
  // or a map that cannot be inverted gives an empty handle.
  static Gk_Surface3Handle Create(const Gk_BaseSurface3Handle& base, bool sense = true,
                                  const Gk_BiLinMap& map = Gk_BiLinMap());

  const char* GetName() const override { return "Gk_Surface3"; }
  const Gk_BaseSurface3Handle& getBase() const { return base_; }
  const Gk_BiLinMap& getMap() const { return map_; }
  bool getSense() const { return sense_; }
  // A deep copy: the base is cloned (an empty handle when it cannot be).
  Gk_Surface3Handle Copy() const;

  Gk_SurfaceType3::Enum GetGkSurfaceType3() const { return base_->GetGkSurfaceType3(); }
  // Position and derivatives in the surface's parameters (chain rule through the map).
  ZILKPoint3D eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders = nullptr) const;
  // The unit normal, the base's normal turned around when the sense is false.
  ZILKPoint3D normal(const ZILKPoint2D& uv) const;
  // The surface's parameters of the point nearest p.
  ZILKPoint2D invert(const ZILKPoint3D& p) const;
  // The base's span mapped into the surface's parameters.
  Gk_Span GetSpan() const;
  // Box over a span in the surface's parameters. Maps that mix u and v (neither diagonal nor a
  // swap) answer kNotImplemented.
  [[nodiscard]] ZILPResult GetBoundingBox(const Gk_Span& span, ZILKBox3D& box) const;
  // The B-spline form over a span in the surface's parameters (see Gk_BaseSurface3::bspline),
  // its knots mapped into the surface's parameters; a map that mixes u and v gives the empty net
  // and kNotImplemented in err.
  ZILKBSplineNetDef3D bspline(const Gk_Span& span, double tol = 1e-6,
                              ZILPResult* err = nullptr) const;
  // Sets the callback's map to this surface's map and its sense to this surface's sense, then
  // traverses the base (see gk/gk_surfacecallback3.h). A null callback does nothing.
  void traverse(Gk_SurfaceCallback3* callback) const;
  uint32_t GetPersistentIdentifier() const { return id_; }
  // Leaves the registry of live geometry (gk/gk_geometryregistry.h).
  ~Gk_Surface3() override;

 private:
  Gk_Surface3(const Gk_BaseSurface3Handle& base, bool sense, const Gk_BiLinMap& map);
  // The span in base parameters for a span in surface parameters (axis-aligned maps only).
  bool toBase(const Gk_Span& span, Gk_Span& out) const;

  Gk_BaseSurface3Handle base_;
  Gk_BiLinMap map_;
  Gk_BiLinMap inverse_;
  bool sense_;
  uint32_t id_;
};
