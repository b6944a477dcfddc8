// ZILKBaseCurve3D: the toolkit's abstract 3D curve in its own parameter, reference-counted and
// held through ZILKBaseCurve3DHandle. Concrete curves (gk/zilkcurves3d.h) and the connector's
// adapters over kernel curves derive from it.
#pragma once

#include <cstdint>

#include "gk/gk_domain.h"
#include "gk/gk_export.h"
#include "gk/gk_handle.h"
#include "gk/gk_linmap.h"
#include "gk/zilkbox3d.h"
#include "gk/zilkbsplinedef.h"
#include "gk/zilkcurvederivatives.h"
#include "gk/zilkcurvetype.h"
#include "gk/zilkmorph3d.h"
#include "gk/zilkpoint3d.h"
#include "zilkbase/zilp_result.h"

class ZILKCurveCallback3D;
class ZILKSnapper3D;
class ZILKBaseCurve3D;
using ZILKBaseCurve3DHandle = Gk_Handle<ZILKBaseCurve3D>;

class GK_API ZILKBaseCurve3D : public Gk_ReferenceCount {
 public:
  using DerivativesType = ZILKCurveDerivatives3D;
  ~ZILKBaseCurve3D() override = default;

  const char* GetName() const override { return "ZILKBaseCurve3D"; }
  virtual bool isDefined() const { return true; }
  // A deep copy. By default the curve's B-spline form over its domain (exact for every curve of
  // this library); an empty handle when there is none.
  virtual ZILKBaseCurve3DHandle clone() const;
  virtual ZILKCurveType::Enum GetZILKCurveType() const { return ZILKCurveType::kBSpline; }
  // Whether the curve carries a parameter scale, shift or map of its own (by default none; the
  // output is left untouched).
  virtual bool GetParamScale(double& scale) const;
  virtual bool GetParamShift(double& shift) const;
  virtual bool GetParamMap(Gk_LinMap& map) const;

  // Position at t; a derivatives object receives the position and as many derivatives as it
  // holds entries.
  virtual ZILKPoint3D eval(double t, ZILKCurveDerivatives3D* ders = nullptr) const = 0;
  // The parameter of the point of the curve nearest p over getDomain() (sampling, then Newton).
  virtual double invert(const ZILKPoint3D& p, ZILKCurveDerivatives3D* ders = nullptr) const;
  // Newton's method for the nearest point from the guess, kept inside getDomain().
  virtual double invertNewton(const ZILKPoint3D& p, double guess, int maxIterations = 30) const;
  // The curve point nearest p when it lies within tol of p (true), else p is left as it is.
  virtual bool snapToPoint(ZILKPoint3D& p, double tol) const;
  // Arc length over the domain (adaptive Gauss-Legendre quadrature).
  virtual double length(const Gk_Domain& domain) const;
  virtual Gk_Domain principalRange() const { return getDomain(); }
  // Moves the curve by the morph.
  virtual void apply(const ZILKMorph3D& morph) = 0;
  // A box holding the curve over the domain (kInvalidValue and an empty box for a domain that is
  // not finite or a curve with no B-spline form).
  [[nodiscard]] virtual ZILPResult GetBoundingBox(const Gk_Domain& domain, ZILKBox3D& box) const;
  // The B-spline form over the curve's domain, or over the given domain. The forms of this
  // library are exact, so tol is not needed by them; err (optional) receives the result.
  virtual ZILKBSplineDef3D bspline() const;
  virtual ZILKBSplineDef3D bspline(const Gk_Domain& domain, double tol,
                                   ZILPResult* err = nullptr) const = 0;
  virtual Gk_Domain getDomain() const = 0;
  // Calls the callback's overload for this curve's definition (see gk/zilkcurvecallback.h).
  virtual void traverse(ZILKCurveCallback3D* callback) const = 0;
  virtual ZILKSnapper3D* getSnapper() const { return nullptr; }
  virtual void dump() const {}
  // Unique in the process for the life of the curve; a clone gets its own.
  virtual uint32_t GetPersistentIdentifier() const { return id_; }

 protected:
  ZILKBaseCurve3D() : id_(Gk_NextPersistentIdentifier()) {}
  ZILKBaseCurve3D(const ZILKBaseCurve3D& o)
      : Gk_ReferenceCount(o), id_(Gk_NextPersistentIdentifier()) {}

 private:
  uint32_t id_;
};
