// Ps_BaseSurface: a kernel surface offered to the toolkit as a toolkit surface. Geometric
// questions go to the surface tag; traverse hands the surface's definition of its kind (or its
// B-spline form) to the toolkit's surface callback, keeping the toolkit objects made for its
// sub-geometry so that later traversals reuse them.
#pragma once

#include "geom/ps_surfacetag.h"
#include "gk/gk_basesurface3.h"
#include "gk/gk_surface3.h"
#include "gk/zilkcurve3d.h"

class Ps_BaseSurface : public Gk_BaseSurface3 {
 public:
  // The tag must name a kernel surface that outlives the adapter; span is the range the adapter
  // stands for when it is handed over as a B-spline.
  Ps_BaseSurface(Ps_SurfaceTag* surface, const Gk_Span& span);
  Ps_BaseSurface(const Ps_BaseSurface& other);
  Ps_BaseSurface& operator=(const Ps_BaseSurface&) = delete;
  ~Ps_BaseSurface() override;

  const char* GetName() const override { return "Ps_BaseSurface"; }
  // A new adapter over a kernel copy of the surface, with deep copies of the cached objects.
  Gk_BaseSurface3Handle clone() const override;
  Gk_SurfaceType3::Enum GetGkSurfaceType3() const override;
  bool isAnalytic() const override;
  ZILKPoint3D eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders = nullptr) const override;
  ZILKPoint2D invert(const ZILKPoint3D& p, ZILKMatrixOfZILKPoint3D* ders = nullptr) const override;
  Gk_Domain uDomain() const override;
  Gk_Domain vDomain() const override;
  using Gk_BaseSurface3::bspline;
  ZILKBSplineNetDef3D bspline(const Gk_Span& span) const override;
  // Over the adapter's own span.
  ZILKBSplineNetDef3D bspline() const override;
  // A kernel B-spline surface gives its own net, cut to the span where it can be (the whole net
  // otherwise: it holds the span exactly); the other kinds are fitted as the toolkit fits them.
  ZILKBSplineNetDef3D bspline(const Gk_Span& span, double tol, ZILPResult* err) const override;
  [[nodiscard]] ZILPResult GetBoundingBox(const Gk_Span& span, ZILKBox3D& box) const override;
  // A kernel surface is not moved through its adapter: reported, nothing changes.
  void apply(const ZILKMorph3D& morph) override;
  void traverse(Gk_SurfaceCallback3* callback) const override;
  ZILKSnapper3D* getSnapper() const override { return nullptr; }
  void getPoles(std::vector<Gk_SurfacePole>& poles) const override;
  uint32_t GetPersistentIdentifier() const override;
  // The kernel surface's whole parametrisation (not the adapter's own span).
  Gk_Span GetSpan() const override;
  Gk_Span GetFaceBoundedSpan() const override;

  double GetULength() const;
  double GetVLength() const;

  Ps_SurfaceTag* GetSurfaceTag() const { return surface_; }
  const Gk_Span& GetOwnSpan() const { return span_; }

 private:
  // Hands the B-spline form over the own span to the callback, or reports the surface.
  void TraverseAsBSpline(Gk_SurfaceCallback3* callback) const;
  void TraverseTorus(Gk_SurfaceCallback3* callback) const;
  void TraverseBlend(Gk_SurfaceCallback3* callback) const;
  // Whether the torus goes over as a B-spline (a special torus while the option asks for it).
  bool IsSpecialTorus() const;

  Ps_SurfaceTag* surface_;
  // Toolkit objects of the sub-geometry, filled by the first traversal that needs them.
  mutable Gk_Surface3Handle firstSurface_;
  mutable Gk_Surface3Handle secondSurface_;
  mutable ZILKCurve3DHandle curve_;
  Gk_Span span_;
};

// The reference handle over the adapter.
using Ps_BaseSurfaceHandle = Gk_Handle<Ps_BaseSurface>;
