// Parameter-plane curves that stray past a bounded side of their surface's parameter box: brought
// inside when the surface's image of them moves no farther than the tolerance asked, measured in
// model space; a loop so brought in trims a clean sheet of the area the box leaves it. Curves
// straying farther stay refused.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zilkmil/zilkmil.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;

namespace curve_into_box {

using zilkmil::testing::Amount;
using zilkmil::testing::ClassOf;
using zilkmil::testing::CurvePoint;
using zilkmil::testing::FaultCount;

constexpr double kPi = 3.14159265358979323846;
// The patch's scales in model space along u and v: a stray of d past a side of u moves the image
// by 2d, past a side of v by 3d.
constexpr double kScaleU = 2.0, kScaleV = 3.0;

class CurveIntoBox : public ZilkmilSession {
 protected:
  // The flat B-spline patch S(u, v) = (2u, 3v, 0) over [0, 1] x [0, 1].
  int Patch() {
    const double vertices[] = {0, 0, 0, 0, kScaleV, 0, kScaleU, 0, 0, kScaleU, kScaleV, 0};
    const double knots[] = {0, 0, 1, 1};
    int patch = 0;
    EXPECT_EQ(ZILKMILCreateBSplSurface_2(3, 2, 2, 2, 2, vertices, knots, knots, 0, 0, &patch),
              kResultOk);
    return patch;
  }

  // Half of the circle about (0.5, 0.5) of radius r in the parameter plane, as a rational
  // B-spline: the upper half from angle 0, or the lower from angle pi. Its poles at the corners
  // of the circle's square lie past the box by r - 0.5 both ways.
  int HalfCircle(double r, bool upper) {
    const double w = std::sqrt(0.5), s = upper ? 1.0 : -1.0;
    const double c = 0.5;
    std::vector<double> vertices = {c + s * r,
                                    c,
                                    1,  //
                                    w * (c + s * r),
                                    w * (c + s * r),
                                    w,  //
                                    c,
                                    c + s * r,
                                    1,  //
                                    w * (c - s * r),
                                    w * (c + s * r),
                                    w,  //
                                    c - s * r,
                                    c,
                                    1};
    std::vector<double> knots = {0, 0.5, 1};
    std::vector<int> mults = {3, 2, 3};
    ZILKMILBSplCrvDef def;
    def.degree = 2;
    def.vertex_dim = 3;
    def.is_rational = 1;
    def.n_vertices = 5;
    def.vertex = vertices.data();
    def.n_knots = 3;
    def.knot = knots.data();
    def.knot_mult = mults.data();
    int tag = 0;
    EXPECT_EQ(ZILKMILCreateBSplineCurve(&def, &tag), kResultOk);
    return tag;
  }

  // A pcurve on the patch of the curve's SP-curve, as a sheet attempt makes each of its copies; 0
  // when the embedding refuses the curve.
  int PCurveOf(int curve, int surface) {
    int n = 0;
    int* sp = nullptr;
    if (ZILKMILCurveEmbedOnSurface(curve, surface, &n, &sp) != kResultOk || n != 1) return 0;
    const int spcurve = sp[0];
    EXPECT_EQ(ZILKMILMemoryRelease(sp), kResultOk);
    ZILKMILPCurveDef def;
    EXPECT_EQ(ZILKMILPCurveGetData(spcurve, &def), kResultOk);
    int copy = 0, pcurve = 0;
    EXPECT_EQ(ZILKMILCopyEntity(def.curve_2d, &copy), kResultOk);
    def.curve_2d = copy;
    EXPECT_EQ(ZILKMILPCurveCreate(&def, &pcurve), kResultOk);
    return pcurve;
  }
};

// The area a side of the box cuts off the disc of radius r that strays past it by h.
double Cap(double r, double h) {
  return r * r * std::acos((r - h) / r) - (r - h) * std::sqrt(2 * r * h - h * h);
}

struct StrayCase {
  const char* name;
  double radius;     // of the circle about the box's middle: past each side by radius - 0.5
  double tolerance;  // in model space
  ZILKMILResult result;
  bool brought;  // a curve inside the box made
};

const StrayCase kStrays[] = {
    // Past every side by 1e-4: 3e-4 in model space along v, the most the image moves.
    {"a micro-stray within the tolerance", 0.5001, 4e-4, kResultOk, true},
    // The same stray is 1e-4 in the parameters, within 2.5e-4, but not in model space.
    {"a micro-stray beyond the tolerance in model space", 0.5001, 2.5e-4, kResultEmbedFailed,
     false},
    {"a stray far beyond the tolerance", 0.6, 4e-4, kResultEmbedFailed, false},
    {"a curve within the box", 0.4, 4e-4, kResultOk, false},
};

TEST_F(CurveIntoBox, ACurveIsBroughtInsideOnlyWhenItsImageMovesWithinTheTolerance) {
  const int patch = Patch();
  for (const StrayCase& c : kStrays) {
    SCOPED_TRACE(c.name);
    for (const bool upper : {true, false}) {
      const int curve = HalfCircle(c.radius, upper);
      int inside = -1;
      double moved = -1.0;
      ASSERT_EQ(ZILKMILCurveBringIntoSurfaceBox(curve, patch, c.tolerance, &inside, &moved),
                c.result);
      if (c.result != kResultOk) continue;
      EXPECT_EQ(inside != 0, c.brought);
      if (!c.brought) {
        EXPECT_EQ(moved, 0.0);
        continue;
      }
      // The move is the stray's own (along v, scaled by 3), as near as the refinement comes.
      const double stray = kScaleV * (c.radius - 0.5);
      EXPECT_GE(moved, stray * (1 - 1e-6));
      EXPECT_LE(moved, 1.05 * stray);
      EXPECT_EQ(ClassOf(inside), kClassBSplineCurve);
      // The same parameters, every point within the box and within the move of the curve's.
      ZILKMILDomain was, now;
      ASSERT_EQ(ZILKMILGetCurveDomain(curve, &was), kResultOk);
      ASSERT_EQ(ZILKMILGetCurveDomain(inside, &now), kResultOk);
      EXPECT_EQ(now.low, was.low);
      EXPECT_EQ(now.high, was.high);
      for (int i = 0; i <= 64; ++i) {
        const double t = was.low + (was.high - was.low) * i / 64;
        const ZILKMILVector a = CurvePoint(curve, t), b = CurvePoint(inside, t);
        EXPECT_GE(b.x, 0.0);
        EXPECT_LE(b.x, 1.0);
        EXPECT_GE(b.y, 0.0);
        EXPECT_LE(b.y, 1.0);
        EXPECT_LE(std::hypot(kScaleU * (a.x - b.x), kScaleV * (a.y - b.y)), moved * (1 + 1e-9));
      }
    }
  }
}

TEST_F(CurveIntoBox, ACircleLoopBroughtInsideTrimsACleanSheetOfWhatTheBoxLeavesOfIt) {
  const int patch = Patch();
  constexpr double kRadius = 0.5001, kStray = kRadius - 0.5;
  std::vector<int> pcurves;
  std::vector<ZILKMILDomain> intervals;
  for (const bool upper : {true, false}) {
    const int curve = HalfCircle(kRadius, upper);
    // As it is, the embedding refuses the curve: it leaves the patch.
    EXPECT_EQ(PCurveOf(curve, patch), 0);
    int inside = 0;
    double moved = 0.0;
    ASSERT_EQ(ZILKMILCurveBringIntoSurfaceBox(curve, patch, 4e-4, &inside, &moved), kResultOk);
    ASSERT_NE(inside, 0);
    const int pcurve = PCurveOf(inside, patch);
    ASSERT_NE(pcurve, 0);
    ZILKMILDomain d;
    ASSERT_EQ(ZILKMILGetCurveDomain(pcurve, &d), kResultOk);
    pcurves.push_back(pcurve);
    intervals.push_back(d);
  }
  std::vector<int> loops = {1, 1}, sets = {1, 1};
  ZILKMILSurfaceTrimDataDef trim;
  trim.n_curves = 2;
  trim.curves = pcurves.data();
  trim.intervals = intervals.data();
  trim.loop_numbers = loops.data();
  trim.set_numbers = sets.data();
  ZILKMILSurfaceMakeTrimmedSheetOpt options;
  options.check_loops = 1;
  int sheet = 0, check = -1;
  ASSERT_EQ(
      ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(patch, &trim, 1e-6, &options, &sheet, &check),
      kResultOk);
  EXPECT_EQ(check, kSheetCheckValid);
  EXPECT_EQ(FaultCount(sheet), 0);
  // The disc less the four caps the box's sides cut off, in model space: the curve brought in
  // runs within its stray of the side, so it gives up little more than the caps.
  const double caps = 4 * Cap(kRadius, kStray);
  const double clipped = kScaleU * kScaleV * (kPi * kRadius * kRadius - caps);
  EXPECT_NEAR(Amount(sheet), clipped, 0.5 * kScaleU * kScaleV * caps);
}

}  // namespace curve_into_box
