// The 2D route of a sheet body's trim curves on the plane z = 0: degenerate curves skipped by
// length, polylines embedded segment by segment, approximations flattened into the parameter
// plane, G1 pieces embedded or dropped, SP-curves kept out with their faults, a reversed face's
// curves taken backwards, and every kernel curve not kept deleted exactly once.
#include <gtest/gtest.h>

#include <vector>

#include "gk/gk_errmgr.h"
#include "representation/entities/scripted_curve_source.h"
#include "representation/sheet/geometry_only_exporter.h"
#include "representation/sheet/ps_trimcurvesteps.h"
#include "representation/sheet/sheetbody_curves_fixture.h"
#include "zilktest/curve_fixtures.h"
#include "zilktest/kernel_script.h"
#include "zilktest/partition_state.h"

namespace sheet_curves2d {

using curve_source::ScriptedCurveSource;
using sheet_source::GeometryOnlyExporter;

using SheetCurves2D = Ps_SheetBodyCurvesTest;

// The knot values of a kernel B-spline curve, once each.
std::vector<double> KnotsOf(int curve) {
  ZILKMILBSplCrvDef def;
  EXPECT_EQ(ZILKMILGetBSplineCurve(curve, &def), zilkmil::kResultOk);
  std::vector<double> knots(def.knot, def.knot + def.n_knots);
  EXPECT_EQ(ZILKMILBSplCrvMemoryFree(def), zilkmil::kResultOk);
  return knots;
}

// A source's 2D curve: the straight segment from a to b over [0, 1].
ZILKBSplineDef2D SegmentDef2D(const ZILKPoint2D& a, const ZILKPoint2D& b) {
  ZILKPolygonWeight2D poles;
  poles.append(ZILKWeightPoint2D(a, 1.0));
  poles.append(ZILKWeightPoint2D(b, 1.0));
  return ZILKBSplineDef2D(zilktest::Knots(1, {0, 1}, {2, 2}), poles);
}

// A fault record of the geometry check with the code.
std::vector<ZILKMILCheckError> Fault(int code) {
  ZILKMILCheckError fault;
  fault.code = code;
  return {fault};
}

TEST_F(SheetCurves2D, DegenerateCurvesAreSkippedUpToTheirLengthLimit) {
  struct Case {
    double length;
    bool skipped;
  };
  for (const Case& c : {Case{1e-9, true}, Case{1e-8, true}, Case{2e-8, false}}) {
    int curve = Segment({0, 0}, {c.length, 0});
    ASSERT_NE(curve, 0);
    const int given = curve;
    // The check calls the curve degenerate; its length decides.
    zilkmil::test::InjectFaults("ZILKMILGeometryCheck", Fault(zilkmil::kFaultGeomDegenerate));
    ZILKMILDomain interval{0.0, 1.0};
    ZILKDynamicArray<int> prepared;
    const int result = body_->PrepareCurves2D(curve, interval, prepared);
    EXPECT_EQ(result == kPs_CurveSkippedAsDegenerate, c.skipped) << c.length;
    if (c.skipped) {
      EXPECT_EQ(prepared.Count(), 0) << c.length;
      EXPECT_EQ(curve, given) << "left untouched";
      EXPECT_TRUE(Alive(given));
      Ps_DeleteCurves(1, &given);
    } else {
      ASSERT_EQ(prepared.Count(), 1) << c.length;
      Ps_DeleteCurves(prepared.Count(), prepared.begin());
    }
    zilkmil::test::ClearInjections();
  }
}

TEST_F(SheetCurves2D, PolylinesAreCutIntoTheirSegmentsAndEmbeddedOneByOne) {
  struct Case {
    std::vector<std::array<double, 2>> points;
    std::vector<double> knots;
    int pieces;
  };
  const Case cases[] = {
      {{{0, 0}, {1, 0}, {1, 1}, {2, 3}}, {0, 0, 1, 2, 3, 3}, 3},  // four distinct knots
      {{{0, 0}, {2, 1}}, {0, 0, 1, 1}, 1},                        // two: one segment, whole
  };
  for (const Case& c : cases) {
    const zilktest::PartitionState before(partition_);
    int curve = Spline(1, c.points, c.knots);
    ZILKMILDomain interval{c.knots.front(), c.knots.back()};
    ZILKDynamicArray<int> prepared;
    EXPECT_NE(body_->PrepareCurves2D(curve, interval, prepared), kPs_CurveSkippedAsDegenerate);
    ASSERT_EQ(prepared.Count(), c.pieces);
    for (int i = 0; i < prepared.Count(); ++i) {
      EXPECT_EQ(KnotsOf(prepared[i]).size(), 2u) << "one straight segment each";
      // Each segment runs between two consecutive control points.
      const ZILKMILVector start = At(prepared[i], KnotsOf(prepared[i]).front());
      EXPECT_NEAR(start.x, c.points[i][0], 1e-9);
      EXPECT_NEAR(start.y, c.points[i][1], 1e-9);
    }
    EXPECT_EQ(before.NewEntities(), c.pieces) << "the whole polyline is gone";
    Ps_DeleteCurves(prepared.Count(), prepared.begin());
  }
}

TEST_F(SheetCurves2D, ApproximationsAreFlattenedIntoTheParameterPlane) {
  struct Case {
    int dim;  // of the approximation: 3 plain, 4 weighted
    bool rational;
  };
  for (const Case& c : {Case{3, false}, Case{4, true}}) {
    const double w = c.dim == 4 ? 0.5 : 1.0;
    // A quadratic lifted off the plane (z = 1; homogeneous coordinates when weighted, the middle
    // point of weight w): flattening keeps x, y (and the weights) and drops z.
    const std::vector<double> vertices =
        c.dim == 3 ? std::vector<double>{0, 0, 1, 1, 1, 1, 2, 0, 1}
                   : std::vector<double>{0, 0, 1, 1, 1 * w, 1 * w, 1 * w, w, 2, 0, 1, 1};
    const double knots[] = {0, 0, 0, 1, 1, 1};
    int approximation = 0;
    ASSERT_EQ(ZILKMILCreateBSplineCurve_2(c.dim, 3, 3, vertices.data(), knots, 0, &approximation),
              zilkmil::kResultOk);
    int curve = Segment({0, 0}, {2, 0});
    const int replaced = curve;
    const zilktest::PartitionState before(partition_);
    EXPECT_EQ(body_->FlattenBSpline(approximation, curve), zilkmil::kResultOk);
    ASSERT_NE(curve, replaced);
    EXPECT_FALSE(Alive(replaced));
    EXPECT_FALSE(Alive(approximation));
    EXPECT_EQ(before.NewEntities(), -1) << "two in, one out";
    ZILKMILBSplCrvDef def;
    ASSERT_EQ(ZILKMILGetBSplineCurve(curve, &def), zilkmil::kResultOk);
    EXPECT_EQ(def.is_rational != 0, c.rational);
    EXPECT_EQ(def.degree, 2);
    EXPECT_EQ(std::vector<double>(def.knot, def.knot + def.n_knots), (std::vector<double>{0, 1}));
    EXPECT_EQ(ZILKMILBSplCrvMemoryFree(def), zilkmil::kResultOk);
    // The lifted quadratic's plan view: at t = 0.5, x = 1 and y = 2 w t (1 - t) / the weight sum.
    const double y = 2 * w * 0.25 / (0.25 + 2 * w * 0.25 + 0.25);
    const ZILKMILVector mid = At(curve, 0.5);
    EXPECT_NEAR(mid.x, 1.0, 1e-12);
    EXPECT_NEAR(mid.y, y, 1e-12);
    EXPECT_EQ(mid.z, 0.0);
    Ps_DeleteCurves(1, &curve);
  }
}

// A flattened curve the kernel does not make leaves the curve as it was and the approximation
// gone; only a refusal for a tangent break, which the embedding's cut mends, is no surprise.
TEST_F(SheetCurves2D, AFlatteningRefusedLeavesTheCurveAndIsReportedUnlessForATangentBreak) {
  struct Case {
    ZILKMILResult refusal;
    long assertions;
  };
  for (const Case& c :
       {Case{zilkmil::kResultNotG1Continuous, 0}, Case{zilkmil::kResultFailure, 1}}) {
    SCOPED_TRACE(c.refusal);
    const std::vector<double> vertices = {0, 0, 1, 1, 1, 1, 2, 0, 1};
    const double knots[] = {0, 0, 0, 1, 1, 1};
    int approximation = 0;
    ASSERT_EQ(ZILKMILCreateBSplineCurve_2(3, 3, 3, vertices.data(), knots, 0, &approximation),
              zilkmil::kResultOk);
    int curve = Segment({0, 0}, {2, 0});
    const int kept = curve;
    const zilktest::PartitionState before(partition_);
    const long assertions = Gk_ErrMgr::assertionCount();
    zilktest::KernelScript script;
    script.Answer("ZILKMILCreateBSplineCurve", c.refusal);
    EXPECT_EQ(body_->FlattenBSpline(approximation, curve), c.refusal);
    EXPECT_EQ(Gk_ErrMgr::assertionCount() - assertions, c.assertions);
    EXPECT_EQ(curve, kept);
    EXPECT_FALSE(Alive(approximation));
    EXPECT_EQ(before.NewEntities(), -1) << "the approximation goes";
    Ps_DeleteCurves(1, &curve);
  }
}

// A quadratic turning a right angle at its double knot 1: two G1 pieces.
int Corner() {
  return Ps_SheetBodyCurvesTest::Spline(2, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}},
                                        {0, 0, 0, 1, 1, 2, 2, 2});
}

TEST_F(SheetCurves2D, G1PiecesRefusedByTheSurfaceAreDroppedAndTheSplitStillSucceeds) {
  struct Case {
    int refusedAfter;  // embeddings that run before the refusals
    int refusals;
    size_t appended;
  };
  const Case cases[] = {{0, 0, 2}, {1, 1, 1}, {0, 2, 0}};
  for (const Case& c : cases) {
    const int curve = Corner();
    const zilktest::PartitionState before(partition_);
    const size_t listed = PCurves().size();
    zilkmil::test::InjectResultAfter("ZILKMILCurveEmbedOnSurface", c.refusedAfter,
                                     zilkmil::kResultEmbedFailed, c.refusals);
    EXPECT_TRUE(body_->EmbedCurveAtG1Breaks(curve, plane_));
    zilkmil::test::ClearInjections();
    EXPECT_EQ(PCurves().size() - listed, c.appended);
    EXPECT_EQ(before.NewEntities(), static_cast<long>(c.appended))
        << "only the appended SP-curves are new";
    EXPECT_TRUE(Alive(curve)) << "the curve itself is left as it is";
    Ps_DeleteCurves(1, &curve);
  }
  // A curve without breaks is not split.
  const int smooth = Segment({0, 0}, {1, 1});
  EXPECT_FALSE(body_->EmbedCurveAtG1Breaks(smooth, plane_));
  Ps_DeleteCurves(1, &smooth);
}

TEST_F(SheetCurves2D, AFailedLaterPieceTakesTheSPCurvesOfTheEarlierOnesWithIt) {
  const int curve = Corner();
  const zilktest::PartitionState before(partition_);
  zilkmil::test::InjectResultAfter("ZILKMILCurveEmbedOnSurface", 1, zilkmil::kResultBadArgument);
  EXPECT_FALSE(body_->EmbedCurveAtG1Breaks(curve, plane_));
  zilkmil::test::ClearInjections();
  EXPECT_TRUE(PCurves().empty());
  EXPECT_EQ(before.NewEntities(), 0) << "the first piece's SP-curve is not left behind";
  Ps_DeleteCurves(1, &curve);
}

TEST_F(SheetCurves2D, SPCurvesWithFaultsSixteenOrTwentySevenAreKeptOutAndDeleted) {
  struct Case {
    int fault;
    bool kept;
  };
  // A degenerate image of a curve along a pole is kept: see below.
  for (const Case& c : {Case{0, true}, Case{zilkmil::kFaultSPCurveInvalid, false},
                        Case{zilkmil::kFaultGeomDegenerate, false}, Case{5, true}}) {
    const int segment = Segment({0, 0}, {1, 2});
    Ps_KernelArray<int> sp;
    ASSERT_EQ(Ps_EmbedInSurface(segment, plane_, sp), zilkmil::kResultOk);
    ASSERT_EQ(sp.Count(), 1);
    const int spCurve = sp[0];
    Ps_DeleteCurves(1, &segment);
    if (c.fault != 0) zilkmil::test::InjectFaults("ZILKMILGeometryCheck", Fault(c.fault));
    const size_t listed = PCurves().size();
    body_->AddPCurves(sp.Count(), sp.Data());
    zilkmil::test::ClearInjections();
    EXPECT_EQ(PCurves().size() - listed, c.kept ? 1u : 0u) << c.fault;
    EXPECT_EQ(Alive(spCurve), c.kept) << c.fault;
  }
}

// A face's loop running across a pole of its surface holds a curve there whose image is the pole:
// degenerate by the geometry check, but the loop does not close in the parameter plane without
// it (the sheet maker makes it the pole's edge). It is kept; one that does not move in the
// parameter plane is not.
TEST_F(SheetCurves2D, ACurveAlongAPoleIsKeptThoughItsImageCollapses) {
  // A cubic patch over [0, 1] x [0, 1] whose first row of control points is drawn together into
  // one point: its side v = 0 is a pole.
  std::vector<double> vertices;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const bool pole = j == 0;
      vertices.insert(vertices.end(),
                      {pole ? 1.5 : i, pole ? 0.0 : j, !pole && i == j ? 0.5 : 0.0});
    }
  const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  int patch = 0;
  ASSERT_EQ(ZILKMILCreateBSplSurface_2(3, 4, 4, 4, 4, vertices.data(), knots, knots, 0, 0, &patch),
            zilkmil::kResultOk);
  // The coedge's 2D curve along the pole, (0, 0) -> (1, 0), through the whole 2D route.
  ScriptedCurveSource source;
  source.pnurbs = SegmentDef2D(ZILKPoint2D(0, 0), ZILKPoint2D(1, 0));
  GeometryOnlyExporter exporter(&source);
  SetTrim(patch, true, 1);
  Gk_Domain domain(0, 1);
  EXPECT_TRUE(body_->CreateCurves2D(source.PCurve(), domain, &exporter));
  const std::vector<int> pcurves = PCurves();
  ASSERT_EQ(pcurves.size(), 1u) << "the pole's curve is kept in the loop";
  EXPECT_EQ(Ps_FirstGeometryFault(pcurves[0]), zilkmil::kFaultGeomDegenerate);
  ZILKMILVector pole;
  ASSERT_EQ(ZILKMILEvaluateSurface(patch, {0.5, 0}, 0, 0, 0, &pole), zilkmil::kResultOk);
  EXPECT_LT(Distance(At(pcurves[0], Domains()[0].low), pole), 1e-9);
  EXPECT_LT(Distance(At(pcurves[0], Domains()[0].high), pole), 1e-9);
}

TEST_F(SheetCurves2D, CoedgeCurvesAreEmbeddedInTheirLoopAndAReversedFaceTakesThemBackwards) {
  // A degree-1 polyline of four knots (three segments) as the source's 2D curve.
  ZILKPolygonWeight2D poles;
  for (const auto& p : std::vector<ZILKPoint2D>{{0, 0}, {1, 0}, {1, 1}, {2, 3}})
    poles.append(ZILKWeightPoint2D(p, 1.0));
  for (bool sense : {true, false}) {
    ScriptedCurveSource source;
    source.pnurbs = ZILKBSplineDef2D(zilktest::Knots(1, {0, 1, 2, 3}, {2, 1, 1, 2}), poles);
    GeometryOnlyExporter exporter(&source);
    body_ = std::make_unique<Ps_SheetBody>(context_.get());  // a fresh trim data
    SetTrim(plane_, sense, 3);
    const zilktest::PartitionState before(partition_);
    Gk_Domain domain(0, 3);
    ASSERT_TRUE(body_->CreateCurves2D(source.PCurve(), domain, &exporter));
    EXPECT_EQ(source.LiveArrays(), 0);
    const std::vector<int> pcurves = PCurves();
    ASSERT_EQ(pcurves.size(), 3u);
    EXPECT_EQ(before.NewEntities(), 3) << "nothing but the SP-curves is left";
    EXPECT_EQ(LoopNumbers(), std::vector<int>(3, 3));
    EXPECT_EQ(SetNumbers(), std::vector<int>(3, 1));
    // The surface image of the polyline's segments, each run along the coedge; a reversed face's
    // 2D curve runs backwards over the negated domain, and its segments come last first.
    const std::vector<std::array<double, 2>> corners = {{0, 0}, {1, 0}, {1, 1}, {2, 3}};
    const std::vector<ZILKMILDomain> domains = Domains();
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(ClassOf(pcurves[i]), zilkmil::kClassSPCurve);
      const auto& from = sense ? corners[i] : corners[i + 1];
      const auto& to = sense ? corners[i + 1] : corners[i];
      const ZILKMILVector a = At(pcurves[i], domains[i].low);
      const ZILKMILVector b = At(pcurves[i], domains[i].high);
      EXPECT_LT(Distance(a, {from[0], from[1], 0}), 1e-9) << sense << " piece " << i;
      EXPECT_LT(Distance(b, {to[0], to[1], 0}), 1e-9) << sense << " piece " << i;
    }
  }
}

TEST_F(SheetCurves2D, ACoedgeThatCannotBeEmbeddedLeavesNothingBehind) {
  // A polyline of three segments on a surface that refuses every embedding: the coedge fails,
  // and neither its prepared segments nor the fitted attempts stay in the session.
  ZILKPolygonWeight2D poles;
  for (const auto& p : std::vector<ZILKPoint2D>{{0, 0}, {1, 0}, {1, 1}, {2, 3}})
    poles.append(ZILKWeightPoint2D(p, 1.0));
  ScriptedCurveSource source;
  source.pnurbs = ZILKBSplineDef2D(zilktest::Knots(1, {0, 1, 2, 3}, {2, 1, 1, 2}), poles);
  GeometryOnlyExporter exporter(&source);
  const zilktest::PartitionState before(partition_);
  zilkmil::test::InjectResult("ZILKMILCurveEmbedOnSurface", zilkmil::kResultEmbedFailed, 100);
  Gk_Domain domain(0, 3);
  EXPECT_FALSE(body_->CreateCurves2D(source.PCurve(), domain, &exporter));
  zilkmil::test::ClearInjections();
  EXPECT_TRUE(PCurves().empty());
  EXPECT_EQ(before.NewEntities(), 0);
  EXPECT_EQ(before.NewAllocations(), 0);
}

// The 3D route's fallback: a 3D curve with a corner, lying in the plane z = 0, projected piece by
// piece. A piece refused at every projection tolerance is dropped; a projected pcurve with fault
// 16 is kept (only 27 keeps it out); another failure ends the call with the curve kept.
TEST_F(SheetCurves2D, ProjectionAtG1BreaksDropsRefusedPiecesAndDeletesTheCurveOnSuccess) {
  struct Case {
    const char* name;
    int refusals;         // projections refused with 144 from the first on
    int fault;            // injected into the check of every projected pcurve
    ZILKMILResult other;  // a failure of the first projection other than 144 (0: none)
    bool result;
    size_t appended;
  };
  const Case cases[] = {
      {"both pieces", 0, 0, 0, true, 2},
      {"first piece refused at all four tolerances", 4, 0, 0, true, 1},
      {"first piece refused once", 1, 0, 0, true, 2},
      {"fault 16 kept", 0, zilkmil::kFaultSPCurveInvalid, 0, true, 2},
      {"fault 27 kept out", 0, zilkmil::kFaultGeomDegenerate, 0, true, 0},
      {"a failure", 0, 0, zilkmil::kResultBadArgument, false, 0},
  };
  for (const Case& c : cases) {
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    SetTrim(plane_, true, 1);
    const int curve = Corner();
    const zilktest::PartitionState before(partition_);
    if (c.refusals > 0)
      zilkmil::test::InjectResult("ZILKMILCreatePCurveFromCurveAndSurface",
                                  zilkmil::kResultEmbedFailed, c.refusals);
    if (c.other != 0)
      zilkmil::test::InjectResult("ZILKMILCreatePCurveFromCurveAndSurface", c.other);
    if (c.fault != 0) zilkmil::test::InjectFaults("ZILKMILGeometryCheck", Fault(c.fault), 2);
    EXPECT_EQ(body_->ProjectCurveAtG1Breaks(curve, plane_), c.result) << c.name;
    if (c.refusals == 4) {
      EXPECT_EQ(zilkmil::test::CallCount("ZILKMILCreatePCurveFromCurveAndSurface"), 5) << c.name;
    }
    zilkmil::test::ClearInjections();
    EXPECT_EQ(PCurves().size(), c.appended) << c.name;
    EXPECT_EQ(Alive(curve), !c.result) << c.name << ": deleted on success only";
    EXPECT_EQ(before.NewEntities(), static_cast<long>(c.appended) - (c.result ? 1 : 0))
        << c.name << ": no approximation or rejected pcurve is left";
    if (!c.result) Ps_DeleteCurves(1, &curve);
  }
}

using SheetCurves2DOnSurfaces = Ps_SheetBodyCurvesTest;

// A coedge's 2D curve on a surface whose parameters are not its model coordinates: the SP-curve
// is the surface's image of the curve. Taken as a model-space curve lying in the surface, it
// would lie where the 2D curve itself lies on the plane z = 0 with its origin at (10, 0, 0)
// (silently off the face) and be refused by a cylinder (the coedge failing).
TEST_F(SheetCurves2DOnSurfaces, ParameterPlaneCurvesEmbedAsTheSurfaceImage) {
  ZILKMILPlaneDef offset;
  offset.basis.location = {10, 0, 0};
  int plane = 0;
  ASSERT_EQ(ZILKMILCreatePlane(&offset, &plane), zilkmil::kResultOk);
  ZILKMILCylinderDef round;
  round.radius = 2;
  int cylinder = 0;
  ASSERT_EQ(ZILKMILCreateCylinder(&round, &cylinder), zilkmil::kResultOk);
  struct Case {
    const char* name;
    int surface;
  };
  for (const Case& c : {Case{"offset plane", plane}, Case{"cylinder", cylinder}}) {
    // The segment (0.5, 0) -> (1, 2) of the parameter plane.
    ScriptedCurveSource source;
    source.pnurbs = SegmentDef2D(ZILKPoint2D(0.5, 0), ZILKPoint2D(1, 2));
    GeometryOnlyExporter exporter(&source);
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    SetTrim(c.surface, true, 1);
    Gk_Domain domain(0, 1);
    EXPECT_TRUE(body_->CreateCurves2D(source.PCurve(), domain, &exporter)) << c.name;
    const std::vector<int> pcurves = PCurves();
    ASSERT_EQ(pcurves.size(), 1u) << c.name;
    const ZILKMILDomain interval = Domains()[0];
    ZILKMILVector start, end;
    ASSERT_EQ(ZILKMILEvaluateSurface(c.surface, {0.5, 0}, 0, 0, 0, &start), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILEvaluateSurface(c.surface, {1, 2}, 0, 0, 0, &end), zilkmil::kResultOk);
    EXPECT_LT(Distance(At(pcurves[0], interval.low), start), 1e-6) << c.name;
    EXPECT_LT(Distance(At(pcurves[0], interval.high), end), 1e-6) << c.name;
  }
}

}  // namespace sheet_curves2d
