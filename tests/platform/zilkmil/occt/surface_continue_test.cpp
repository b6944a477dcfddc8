// A bounded B-spline surface continued past its parameter box: inside the old box the new surface
// has the old one's points (the same parameters), beyond it the engine's own continuation of the
// old one (its end spans' polynomials), rational or not, on every side; what cannot be continued
// so is refused.
#include "occt/geometry/surface_continue.h"

#include <gtest/gtest.h>

#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <algorithm>
#include <cmath>

#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {
namespace {

// A clamped, curved B-spline patch of degree 3 x 2 over [0, 1] x [2, 3]: inner u knots of
// multiplicity 1 and 2 (so the end spans meet their neighbours C2 and C1), one inner v knot;
// weights varying from pole to pole when rational.
Handle(Geom_BSplineSurface) Patch(bool rational) {
  constexpr int kU = 7, kV = 4;
  TColgp_Array2OfPnt poles(1, kU, 1, kV);
  TColStd_Array2OfReal weights(1, kU, 1, kV);
  for (int i = 1; i <= kU; ++i)
    for (int j = 1; j <= kV; ++j) {
      poles(i, j) = gp_Pnt(10.0 * i + 0.7 * j * j, 8.0 * j + 0.3 * i * i, std::sin(i + 2.0 * j));
      weights(i, j) = rational ? 1.0 + 0.4 * ((i * 3 + j) % 4) : 1.0;
    }
  TColStd_Array1OfReal uk(1, 4), vk(1, 3);
  TColStd_Array1OfInteger um(1, 4), vm(1, 3);
  uk(1) = 0.0, uk(2) = 0.3, uk(3) = 0.55, uk(4) = 1.0;
  um(1) = 4, um(2) = 1, um(3) = 2, um(4) = 4;
  vk(1) = 2.0, vk(2) = 2.4, vk(3) = 3.0;
  vm(1) = 3, vm(2) = 1, vm(3) = 3;
  return rational ? new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, 3, 2)
                  : new Geom_BSplineSurface(poles, uk, vk, um, vm, 3, 2);
}

struct Box {
  double u0, u1, v0, v1;
};

// The largest distance between the two surfaces over a grid of the box, relative to the size of
// the first's points there.
double WorstRelative(const Handle(Geom_Surface) & a, const Handle(Geom_Surface) & b,
                     const Box& box) {
  constexpr int kSteps = 40;
  double worst = 0.0;
  for (int i = 0; i <= kSteps; ++i)
    for (int j = 0; j <= kSteps; ++j) {
      const double u = box.u0 + (box.u1 - box.u0) * i / kSteps;
      const double v = box.v0 + (box.v1 - box.v0) * j / kSteps;
      const gp_Pnt p = a->Value(u, v);
      worst = std::max(worst, p.Distance(b->Value(u, v)) / std::max(1.0, p.XYZ().Modulus()));
    }
  return worst;
}

class SurfaceContinue : public ::testing::TestWithParam<bool> {};

TEST_P(SurfaceContinue, KeepsThePointsInsideAndTheEnginesContinuationBeyond) {
  const Handle(Geom_BSplineSurface) old = Patch(GetParam());
  // Each side alone, and all four at once (up to 1 % of a range).
  const Box boxes[] = {{-0.008, 1.0, 2.0, 3.0},
                       {0.0, 1.006, 2.0, 3.0},
                       {0.0, 1.0, 1.991, 3.0},
                       {0.0, 1.0, 2.0, 3.009},
                       {-0.0099, 1.0099, 1.9901, 3.0099},
                       {0.2, 0.5, 1.995, 2.5}};
  for (const Box& box : boxes) {
    SCOPED_TRACE(::testing::Message() << box.u0 << " " << box.u1 << " " << box.v0 << " " << box.v1);
    SurfaceRef made;
    ASSERT_EQ(ContinueSurfaceToBox(*SurfaceGeom::Make(old), box.u0, box.u1, box.v0, box.v1, made),
              Status::kOk);
    const Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(made->Surface());
    ASSERT_FALSE(s.IsNull());
    EXPECT_EQ(s->IsURational() || s->IsVRational(), GetParam());
    // Its box is the union of the two; its knots and degrees otherwise the old ones.
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
    s->Bounds(a, b, c, d);
    EXPECT_DOUBLE_EQ(a, std::min(box.u0, 0.0));
    EXPECT_DOUBLE_EQ(b, std::max(box.u1, 1.0));
    EXPECT_DOUBLE_EQ(c, std::min(box.v0, 2.0));
    EXPECT_DOUBLE_EQ(d, std::max(box.v1, 3.0));
    EXPECT_EQ(s->NbUKnots(), old->NbUKnots());
    EXPECT_EQ(s->NbVKnots(), old->NbVKnots());
    EXPECT_EQ(s->UMultiplicity(3), old->UMultiplicity(3));
    EXPECT_EQ(s->NbUPoles(), old->NbUPoles());
    // The old box: the same points; the whole new box: the engine's continuation of the old.
    EXPECT_LE(WorstRelative(old, s, {0.0, 1.0, 2.0, 3.0}), 1e-12);
    EXPECT_LE(WorstRelative(old, s, {a, b, c, d}), 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(RationalOrNot, SurfaceContinue, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Rational" : "Polynomial";
                         });

TEST(SurfaceContinueRefusals, WhatCannotBeContinuedSoIsRefused) {
  const SurfaceRef patch = SurfaceGeom::Make(Patch(true));
  Handle(Geom_BSplineSurface) periodic = Patch(false);
  periodic->SetUPeriodic();
  struct Refusal {
    const char* what;
    SurfaceRef surface;
    Box box;
    Status expected;
  };
  const Refusal refusals[] = {
      {"inside the box", patch, {0.1, 0.9, 2.0, 3.0}, Status::kBadArgument},
      {"reversed", patch, {0.5, -0.001, 2.0, 3.0}, Status::kBadArgument},
      {"not finite", patch, {-0.001, 1.0, 2.0, INFINITY}, Status::kBadArgument},
      {"past the limit", patch, {-0.0101, 1.0, 2.0, 3.0}, Status::kSpanTooLarge},
      {"past the limit in v", patch, {0.0, 1.0, 2.0, 3.02}, Status::kSpanTooLarge},
      {"past a periodic u",
       SurfaceGeom::Make(periodic),
       {-0.001, 1.0, 2.0, 3.0},
       Status::kUnsupported},
      {"not a B-spline",
       SurfaceGeom::Make(new Geom_Plane(gp_Pnt(), gp_Dir(0, 0, 1))),
       {-0.001, 1.0, 2.0, 3.0},
       Status::kUnsupported},
  };
  for (const Refusal& r : refusals) {
    SurfaceRef made;
    EXPECT_EQ(ContinueSurfaceToBox(*r.surface, r.box.u0, r.box.u1, r.box.v0, r.box.v1, made),
              r.expected)
        << r.what;
    EXPECT_FALSE(made) << r.what;
  }
  // A periodic direction not passed does not stand in the way of the other.
  SurfaceRef made;
  double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
  periodic->Bounds(a, b, c, d);
  EXPECT_EQ(ContinueSurfaceToBox(*SurfaceGeom::Make(periodic), a, b, 1.995, 3.0, made),
            Status::kOk);
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
