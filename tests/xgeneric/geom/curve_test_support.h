// Kernel curves built in code for the curve tests, option scopes, and the comparison of two
// kernel curves at sampled points.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_option.h"
#include "gk/gk_partition.h"
#include "gk/zilkbsplinedef.h"
#include "gk/zilkbsplinelayout.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/curve_fixtures.h"
#include "zilktest/kernel_queries.h"

class Ps_CurveTag;

namespace curve_test {

// Sets a bool option for one scope and puts the old value back.
class OptionScope {
 public:
  OptionScope(Gk_Option* option, bool value) : option_(option) {
    EXPECT_NE(option_, nullptr);
    if (option_ == nullptr) return;
    EXPECT_TRUE(option_->GetValue(old_).IsSuccess());
    EXPECT_TRUE(option_->SetValue(value).IsSuccess());
  }
  ~OptionScope() {
    if (option_ != nullptr) (void)option_->SetValue(old_);
  }
  OptionScope(const OptionScope&) = delete;
  OptionScope& operator=(const OptionScope&) = delete;

 private:
  Gk_Option* option_;
  bool old_ = false;
};

using zilkmil::testing::V;

inline Ps_CurveTag* Tag(int curve) {
  return Ps_TagPointer<Ps_CurveTag>(curve);
}

inline int MakeLine(ZILKMILVector root, ZILKMILVector dir) {
  ZILKMILLineDef def;
  def.location = root;
  def.direction = dir;
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateLine(&def, &tag), zilkmil::kResultOk);
  return tag;
}

inline int MakeCircle(ZILKMILVector centre, ZILKMILVector normal, ZILKMILVector ref, double r) {
  ZILKMILCircleDef def;
  def.basis.location = centre;
  def.basis.axis = normal;
  def.basis.ref_direction = ref;
  def.radius = r;
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateCircle(&def, &tag), zilkmil::kResultOk);
  return tag;
}

inline int MakeEllipse(ZILKMILVector centre, ZILKMILVector normal, ZILKMILVector ref, double r1,
                       double r2) {
  ZILKMILEllipseDef def;
  def.basis.location = centre;
  def.basis.axis = normal;
  def.basis.ref_direction = ref;
  def.major_radius = r1;
  def.minor_radius = r2;
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateEllipse(&def, &tag), zilkmil::kResultOk);
  return tag;
}

// The upper loop where a sphere of radius 2 about the origin meets a cylinder of radius 1 about
// the vertical line through (0.5, 0, 0): a kernel intersection curve.
inline int MakeIntersectionCurve() {
  ZILKMILSphereDef sphere;
  sphere.radius = 2.0;
  ZILKMILCylinderDef cylinder;
  cylinder.basis.location = V(0.5, 0, 0);
  cylinder.radius = 1.0;
  int s = 0;
  int c = 0;
  EXPECT_EQ(ZILKMILCreateSphere(&sphere, &s), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILCreateCylinder(&cylinder, &c), zilkmil::kResultOk);
  int curve = 0;
  EXPECT_EQ(ZILKMILCreateIntersectionCurve(s, c, V(1.5, 0, 1.3), &curve), zilkmil::kResultOk);
  return curve;
}

// The toolkit curves the gk tests use too.
using zilktest::Cubic;
using zilktest::Knots;
using zilktest::Poles;
using zilktest::RationalCircle;

// A kernel B-spline curve straight from a definition (no connector code on the way), made with
// the session's continuity and self-intersection checks off so that kinked fixtures can be made.
inline int MakeBSpline(const ZILKBSplineDef3D& d) {
  const Ps_ContinuityCheckGuard continuity(false);
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);
  const ZILKBSplineLayout::Record r = ZILKBSplineLayout::ToKernel(d);
  ZILKMILBSplCrvDef def;
  def.degree = r.degree;
  def.n_vertices = r.numVertices();
  def.vertex_dim = r.dimension;
  def.is_rational = r.rational ? 1 : 0;
  def.vertex = const_cast<double*>(r.vertices.data());
  def.n_knots = static_cast<int>(r.knots.size());
  def.knot = const_cast<double*>(r.knots.data());
  def.knot_mult = const_cast<int*>(r.multiplicities.data());
  def.is_periodic = r.periodic ? 1 : 0;
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateBSplineCurve(&def, &tag), zilkmil::kResultOk);
  return tag;
}

// A uniform periodic cubic held unwrapped: 7 control points over [1.5, 3.5].
inline ZILKBSplineDef3D PeriodicCubic() {
  const std::vector<ZILKPoint3D> ring = {ZILKPoint3D(2, 0, 0), ZILKPoint3D(0, 2, 1),
                                         ZILKPoint3D(-2, 0, 0), ZILKPoint3D(0, -2, -1)};
  std::vector<ZILKPoint3D> pts;
  for (int i = 0; i < 7; ++i) pts.push_back(ring[static_cast<size_t>(i % 4)]);
  std::vector<double> values;
  for (int i = 0; i < 11; ++i) values.push_back(0.5 * i);
  return ZILKBSplineDef3D(Knots(3, values, std::vector<int>(11, 1)), Poles(pts), true);
}

// A cubic with a joint (knot of multiplicity 3) where the tangent turns by about 2 degrees.
inline ZILKBSplineDef3D CubicWithSlightKink() {
  const double turn = 2.0 * M_PI / 180.0;
  return ZILKBSplineDef3D(Knots(3, {0, 1, 2}, {4, 3, 4}),
                          Poles({{0, 0, 0},
                                 {1, 0.5, 0},
                                 {2, 0, 0},
                                 {3, 0, 0},
                                 {3 + std::cos(turn), std::sin(turn), 0},
                                 {5, 0.5, 0},
                                 {6, 0, 0}}));
}

inline ZILKPoint3D At(int curve, double t) {
  ZILKMILVector p;
  EXPECT_EQ(ZILKMILEvaluateCurve(curve, t, 0, &p), zilkmil::kResultOk);
  return ZILKPoint3D(p.x, p.y, p.z);
}

inline Gk_Domain DomainOf(int curve) {
  ZILKMILDomain d;
  EXPECT_EQ(ZILKMILGetCurveDomain(curve, &d), zilkmil::kResultOk);
  return Gk_Domain(d.low, d.high);
}

// The largest distance between a(t) and b(t') over n + 1 samples, t' at the same fraction of
// b's domain as t of a's.
inline double Deviation(int a, const Gk_Domain& da, int b, const Gk_Domain& db, int n = 32) {
  double worst = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double f = static_cast<double>(i) / n;
    worst = std::max(worst, At(a, da.locate(f)).Distance(At(b, db.locate(f))));
  }
  return worst;
}

// The largest distance of a definition's points to a kernel curve (parameter-free).
inline double DistanceToCurve(const ZILKBSplineDef3D& def, int curve, int n = 32) {
  double worst = 0.0;
  for (int i = 0; i <= n; ++i) {
    const ZILKPoint3D p = def.eval(def.domain().locate(static_cast<double>(i) / n));
    ZILKMILGeomRangeVectorOpt options;
    int range = 0;
    ZILKMILRangeSingleReport report;
    EXPECT_EQ(
        ZILKMILGeomGetMinDistanceFromVector(curve, V(p[0], p[1], p[2]), &options, &range, &report),
        zilkmil::kResultOk);
    worst = std::max(worst, report.distance);
  }
  return worst;
}

// Whether the kernel's default geometry check reports the fault.
inline bool HasFault(int curve, int code) {
  ZILKMILGeomCheckOpt options;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILGeometryCheck(curve, &options, &n, &faults), zilkmil::kResultOk);
  bool found = false;
  for (int i = 0; faults != nullptr && i < n; ++i) found = found || faults[i].code == code;
  if (faults != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
  return found;
}

inline int FaultCount(int curve) {
  ZILKMILGeomCheckOpt options;
  options.level = 2;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILGeometryCheck(curve, &options, &n, &faults), zilkmil::kResultOk);
  if (faults != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
  return n;
}

}  // namespace curve_test
