// The toolkit's concrete 2D curves over their definitions: ZILKLine2D, ZILKEllipse2D and
// ZILKBSCurve2D, each held through its handle.
#pragma once

#include "gk/gk_export.h"
#include "gk/zilkbasecurve2d.h"
#include "gk/zilkbscurvedef.h"
#include "gk/zilkellipsedef.h"
#include "gk/zilklinedef.h"

// Wraps 2D line, ellipse and B-spline definitions as curves behind the common base interface, so
// callers can evaluate, convert and move them without knowing the kind. Each object holds its
// definition by value, and apply changes that definition in place. The line and the ellipse also
// store a domain saying which piece is meant, while the B-spline reads its domain from its own
// data. A traverse hands the definition to a callback, the way to reach the concrete kind without
// a cast.
class GK_API ZILKLine2D : public ZILKBaseCurve2D {
 public:
  ZILKLine2D(const ZILKLineDef2D& def, const Gk_Domain& domain) : def_(def), domain_(domain) {}
  const char* GetName() const override { return "ZILKLine2D"; }
  const ZILKLineDef2D& getDef() const { return def_; }
  bool isDefined() const override { return def_.isDefined(); }
  // The copy holds its own root and direction, so a later apply on either curve leaves the other
  // as it was.
  ZILKBaseCurve2DHandle clone() const override { return new ZILKLine2D(*this); }
  ZILKCurveType::Enum GetZILKCurveType() const override { return ZILKCurveType::kLine; }
  ZILKPoint2D eval(double t, ZILKCurveDerivatives2D* ders = nullptr) const override;
  double invert(const ZILKPoint2D& p, ZILKCurveDerivatives2D* ders = nullptr) const override;
  double length(const Gk_Domain& domain) const override;
  // The domain stays as it is because the direction carries the scale: direction (2, 0) over [0,
  // 3] spans 6 units, and after a uniform scaling by 2 the direction is (4, 0) and the same domain
  // spans 12.
  void apply(const ZILKMorph2D& morph) override { def_.apply(morph); }
  using ZILKBaseCurve2D::bspline;
  // Declaring this overload hides the inherited ones of the same name; the using line above keeps
  // them callable on a ZILKLine2D.
  ZILKBSplineDef2D bspline(const Gk_Domain& domain, double tol,
                           ZILPResult* err = nullptr) const override;
  Gk_Domain getDomain() const override { return domain_; }
  void traverse(ZILKCurveCallback2D* callback) const override;

 private:
  ZILKLineDef2D def_;
  Gk_Domain domain_;
};
using ZILKLine2DHandle = Gk_Handle<ZILKLine2D>;

class GK_API ZILKEllipse2D : public ZILKBaseCurve2D {
 public:
  explicit ZILKEllipse2D(const ZILKEllipseDef2D& def);
  // The domain is in radians and is stored unchecked: [0, pi/2] means the arc from centre + major
  // axis to centre + minor axis.
  ZILKEllipse2D(const ZILKEllipseDef2D& def, const Gk_Domain& domain)
      : def_(def), domain_(domain) {}
  const char* GetName() const override { return "ZILKEllipse2D"; }
  const ZILKEllipseDef2D& getDef() const { return def_; }
  // Tests the axes' definition only; the domain plays no part.
  bool isDefined() const override { return def_.isDefined(); }
  ZILKBaseCurve2DHandle clone() const override { return new ZILKEllipse2D(*this); }
  ZILKCurveType::Enum GetZILKCurveType() const override { return ZILKCurveType::kEllipse; }
  ZILKPoint2D eval(double t, ZILKCurveDerivatives2D* ders = nullptr) const override;
  double invert(const ZILKPoint2D& p, ZILKCurveDerivatives2D* ders = nullptr) const override;
  void apply(const ZILKMorph2D& morph) override { def_.apply(morph); }
  using ZILKBaseCurve2D::bspline;
  ZILKBSplineDef2D bspline(const Gk_Domain& domain, double tol,
                           ZILPResult* err = nullptr) const override;
  Gk_Domain getDomain() const override { return domain_; }
  void traverse(ZILKCurveCallback2D* callback) const override;

 private:
  ZILKEllipseDef2D def_;
  Gk_Domain domain_;
};
using ZILKEllipse2DHandle = Gk_Handle<ZILKEllipse2D>;

class GK_API ZILKBSCurve2D : public ZILKBaseCurve2D {
 public:
  explicit ZILKBSCurve2D(const ZILKBSCurveDef2D& def) : def_(def) {}
  explicit ZILKBSCurve2D(const ZILKBSplineDef2D& data) : def_(data) {}
  const char* GetName() const override { return "ZILKBSCurve2D"; }
  const ZILKBSCurveDef2D& getDef() const { return def_; }
  bool isDefined() const override { return def_.getData().isValid(); }
  ZILKBaseCurve2DHandle clone() const override { return new ZILKBSCurve2D(*this); }
  ZILKPoint2D eval(double t, ZILKCurveDerivatives2D* ders = nullptr) const override;
  void apply(const ZILKMorph2D& morph) override { def_.getData().transform(morph); }
  using ZILKBaseCurve2D::bspline;
  ZILKBSplineDef2D bspline(const Gk_Domain& domain, double tol,
                           ZILPResult* err = nullptr) const override;
  // Read from the data at each call, so there is no second copy to keep in step when the
  // definition changes.
  Gk_Domain getDomain() const override { return def_.getData().domain(); }
  void traverse(ZILKCurveCallback2D* callback) const override;

 private:
  ZILKBSCurveDef2D def_;
};
using ZILKBSCurve2DHandle = Gk_Handle<ZILKBSCurve2D>;
