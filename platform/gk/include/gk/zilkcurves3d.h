// The toolkit's concrete 3D curves over their definitions: ZILKLine3D, ZILKEllipse3D,
// ZILKBSCurve3D and ZILKICurve3D, each held through its handle.
#pragma once

#include "gk/gk_export.h"
#include "gk/zilkbasecurve3d.h"
#include "gk/zilkbscurvedef.h"
#include "gk/zilkellipsedef.h"
#include "gk/zilkicurvedef.h"
#include "gk/zilklinedef.h"

class GK_API ZILKLine3D : public ZILKBaseCurve3D {
 public:
  // The line over the domain (lines are unbounded; the domain says which piece is meant).
  ZILKLine3D(const ZILKLineDef3D& def, const Gk_Domain& domain) : def_(def), domain_(domain) {}
  const char* GetName() const override { return "ZILKLine3D"; }
  const ZILKLineDef3D& getDef() const { return def_; }
  bool isDefined() const override { return def_.isDefined(); }
  ZILKBaseCurve3DHandle clone() const override { return new ZILKLine3D(*this); }
  ZILKCurveType::Enum GetZILKCurveType() const override { return ZILKCurveType::kLine; }
  ZILKPoint3D eval(double t, ZILKCurveDerivatives3D* ders = nullptr) const override;
  double invert(const ZILKPoint3D& p, ZILKCurveDerivatives3D* ders = nullptr) const override;
  double length(const Gk_Domain& domain) const override;
  void apply(const ZILKMorph3D& morph) override { def_.apply(morph); }
  [[nodiscard]] ZILPResult GetBoundingBox(const Gk_Domain& domain, ZILKBox3D& box) const override;
  using ZILKBaseCurve3D::bspline;
  // Degree 1 over the domain (kInvalidValue and an empty definition for an unbounded domain).
  ZILKBSplineDef3D bspline(const Gk_Domain& domain, double tol,
                           ZILPResult* err = nullptr) const override;
  Gk_Domain getDomain() const override { return domain_; }
  void traverse(ZILKCurveCallback3D* callback) const override;

 private:
  ZILKLineDef3D def_;
  Gk_Domain domain_;
};
using ZILKLine3DHandle = Gk_Handle<ZILKLine3D>;

class GK_API ZILKEllipse3D : public ZILKBaseCurve3D {
 public:
  // The ellipse over the domain in radians (the full turn [0, 2 pi] by default).
  explicit ZILKEllipse3D(const ZILKEllipseDef3D& def);
  ZILKEllipse3D(const ZILKEllipseDef3D& def, const Gk_Domain& domain)
      : def_(def), domain_(domain) {}
  const char* GetName() const override { return "ZILKEllipse3D"; }
  const ZILKEllipseDef3D& getDef() const { return def_; }
  bool isDefined() const override { return def_.isDefined(); }
  ZILKBaseCurve3DHandle clone() const override { return new ZILKEllipse3D(*this); }
  ZILKCurveType::Enum GetZILKCurveType() const override { return ZILKCurveType::kEllipse; }
  ZILKPoint3D eval(double t, ZILKCurveDerivatives3D* ders = nullptr) const override;
  double invert(const ZILKPoint3D& p, ZILKCurveDerivatives3D* ders = nullptr) const override;
  void apply(const ZILKMorph3D& morph) override { def_.apply(morph); }
  // Exact: the coordinate extremes of the arc.
  [[nodiscard]] ZILPResult GetBoundingBox(const Gk_Domain& domain, ZILKBox3D& box) const override;
  using ZILKBaseCurve3D::bspline;
  // Exact rational quadratic arcs, at most a quarter turn each, in the ellipse's parameter.
  ZILKBSplineDef3D bspline(const Gk_Domain& domain, double tol,
                           ZILPResult* err = nullptr) const override;
  Gk_Domain getDomain() const override { return domain_; }
  void traverse(ZILKCurveCallback3D* callback) const override;

 private:
  ZILKEllipseDef3D def_;
  Gk_Domain domain_;
};
using ZILKEllipse3DHandle = Gk_Handle<ZILKEllipse3D>;

class GK_API ZILKBSCurve3D : public ZILKBaseCurve3D {
 public:
  explicit ZILKBSCurve3D(const ZILKBSCurveDef3D& def) : def_(def) {}
  explicit ZILKBSCurve3D(const ZILKBSplineDef3D& data) : def_(data) {}
  const char* GetName() const override { return "ZILKBSCurve3D"; }
  const ZILKBSCurveDef3D& getDef() const { return def_; }
  bool isDefined() const override { return def_.getData().isValid(); }
  ZILKBaseCurve3DHandle clone() const override { return new ZILKBSCurve3D(*this); }
  ZILKPoint3D eval(double t, ZILKCurveDerivatives3D* ders = nullptr) const override;
  void apply(const ZILKMorph3D& morph) override { def_.getData().transform(morph); }
  using ZILKBaseCurve3D::bspline;
  // The definition itself over its domain, or its subset over a smaller domain.
  ZILKBSplineDef3D bspline(const Gk_Domain& domain, double tol,
                           ZILPResult* err = nullptr) const override;
  Gk_Domain getDomain() const override { return def_.getData().domain(); }
  void traverse(ZILKCurveCallback3D* callback) const override;

 private:
  ZILKBSCurveDef3D def_;
};
using ZILKBSCurve3DHandle = Gk_Handle<ZILKBSCurve3D>;

class GK_API ZILKICurve3D : public ZILKBaseCurve3D {
 public:
  explicit ZILKICurve3D(const ZILKICurveDef3D& def) : def_(def) {}
  const char* GetName() const override { return "ZILKICurve3D"; }
  const ZILKICurveDef3D& getDef() const { return def_; }
  bool isDefined() const override { return def_.isDefined(); }
  ZILKBaseCurve3DHandle clone() const override { return new ZILKICurve3D(*this); }
  ZILKCurveType::Enum GetZILKCurveType() const override { return ZILKCurveType::kIntersection; }
  ZILKPoint3D eval(double t, ZILKCurveDerivatives3D* ders = nullptr) const override;
  // Moves samples and tangents; the surface parameters are kept.
  void apply(const ZILKMorph3D& morph) override;
  using ZILKBaseCurve3D::bspline;
  ZILKBSplineDef3D bspline(const Gk_Domain& domain, double tol,
                           ZILPResult* err = nullptr) const override;
  Gk_Domain getDomain() const override { return def_.domain(); }
  void traverse(ZILKCurveCallback3D* callback) const override;

 private:
  ZILKICurveDef3D def_;
};
using ZILKICurve3DHandle = Gk_Handle<ZILKICurve3D>;
