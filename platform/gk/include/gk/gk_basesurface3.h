// Gk_BaseSurface3: the toolkit's abstract surface in its own parameters, reference-counted and
// held through Gk_BaseSurface3Handle. The surfaces over definitions (gk/gk_surfaces3.h) and the
// connector's adapters over kernel surfaces derive from it; callers usually hold it through a
// Gk_Surface3 (gk/gk_surface3.h), which adds a parameter map and a sense.
#pragma once

#include <cstdint>
#include <vector>

#include "gk/gk_export.h"
#include "gk/gk_handle.h"
#include "gk/gk_span.h"
#include "gk/gk_surfacepole.h"
#include "gk/gk_surfacetype3.h"
#include "gk/zilkbox3d.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "gk/zilkmorph3d.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"
#include "gk/zilkpolygon.h"
#include "zilkbase/zilp_result.h"

class Gk_SurfaceCallback3;
class ZILKSnapper3D;
class Gk_BaseSurface3;
using Gk_BaseSurface3Handle = Gk_Handle<Gk_BaseSurface3>;

class GK_API Gk_BaseSurface3 : public Gk_ReferenceCount {
 public:
  ~Gk_BaseSurface3() override = default;
  const char* GetName() const override { return "Gk_BaseSurface3"; }

  // A deep copy (sub-geometry copied too); an empty handle when the surface cannot be copied.
  virtual Gk_BaseSurface3Handle clone() const = 0;
  virtual Gk_SurfaceType3::Enum GetGkSurfaceType3() const = 0;
  // Whether d/du x d/dv is the surface's normal (true for every surface of this library).
  virtual bool IsRightHandedUV() const { return true; }
  virtual bool isDefined() const { return true; }
  // Plane, cone (or cylinder), ellipsoid (or sphere) and torus are analytic.
  virtual bool isAnalytic() const { return false; }

  // Position at (u, v); with ders, every entry (i, j) of the matrix receives the partial
  // derivative d^(i+j) S / du^i dv^j.
  virtual ZILKPoint3D eval(const ZILKPoint2D& uv,
                           ZILKMatrixOfZILKPoint3D* ders = nullptr) const = 0;
  // The parameters of the surface point nearest p: the best of grids of seeds over GetSpan()
  // (an unbounded direction is searched over windows of 1, 10, 100 and 1000 around 0 or its
  // finite end), refined by invertNewton. With ders, they are evaluated there.
  virtual ZILKPoint2D invert(const ZILKPoint3D& p, ZILKMatrixOfZILKPoint3D* ders = nullptr) const;
  // Newton's method for the nearest point from the guess, kept inside GetSpan() (periodic
  // directions wrap).
  virtual ZILKPoint2D invertNewton(const ZILKPoint3D& p, const ZILKPoint2D& guess,
                                   int maxIterations = 30) const;
  virtual Gk_Domain uDomain() const { return GetSpan().uDomain(); }
  virtual Gk_Domain vDomain() const { return GetSpan().vDomain(); }
  // Whether u (v) is periodic: parameters wrap and the surface closes up across the seam.
  virtual bool isUPeriodic() const { return false; }
  virtual bool isVPeriodic() const { return false; }

  // The B-spline form over the span, within 1e-6 (the third form with that tolerance).
  virtual ZILKBSplineNetDef3D bspline(const Gk_Span& span) const {
    return bspline(span, 1e-6, nullptr);
  }
  // Over GetSpan().
  virtual ZILKBSplineNetDef3D bspline() const { return bspline(GetSpan()); }
  // The B-spline form over the span within tol. Exact for B-spline surfaces (their subset); the
  // other kinds are fitted through a grid of surface points, refined until the fit is within
  // tol at the cell centres too (kFailure in err, and the empty net, when it never is;
  // kInvalidValue for a span that is not finite or lies outside the surface). err (may be
  // null) receives the result.
  virtual ZILKBSplineNetDef3D bspline(const Gk_Span& span, double tol, ZILPResult* err) const;
  // A box holding the surface over the span (kInvalidValue and the box untouched for a span
  // that is not finite or lies outside the surface).
  [[nodiscard]] virtual ZILPResult GetBoundingBox(const Gk_Span& span, ZILKBox3D& box) const;
  // Moves the surface by the morph (a similarity: rotation, translation, uniform scale).
  virtual void apply(const ZILKMorph3D& morph) = 0;
  // Calls the callback's overload for this surface's definition with forward true; a null
  // callback does nothing.
  virtual void traverse(Gk_SurfaceCallback3* callback) const = 0;
  virtual ZILKSnapper3D* getSnapper() const { return nullptr; }
  // The nearest surface point replaces p when it lies within tol of p (true).
  virtual bool snapToPoint(ZILKPoint3D& p, double tol) const;
  // The boundaries of GetSpan() that collapse into one point.
  virtual void getPoles(std::vector<Gk_SurfacePole>& poles) const;
  virtual void dump() const {}
  virtual uint32_t GetPersistentIdentifier() const { return id_; }
  // The natural parameter span of the surface (unbounded directions have infinite bounds).
  virtual Gk_Span GetSpan() const = 0;
  virtual Gk_Span GetFaceBoundedSpan() const { return GetSpan(); }

  // Unit normal d/du x d/dv at (u, v); the zero vector where it is not defined (a pole).
  ZILKPoint3D normal(const ZILKPoint2D& uv) const;

 protected:
  Gk_BaseSurface3() : id_(Gk_NextPersistentIdentifier()) {}
  Gk_BaseSurface3(const Gk_BaseSurface3& o)
      : Gk_ReferenceCount(o), id_(Gk_NextPersistentIdentifier()) {}

 private:
  uint32_t id_;
};
