// The 3D route of a sheet body's trim curves on the plane z = 0: an edge curve in the plane
// projected and appended (a reversed face reading it backwards), degenerate curves skipped, the
// projection's tolerance sweep and its clean-up, the curve's own domain after result 64, the
// degeneracy retry with its option and count restored on every way out, and fault 16 sending the
// curve to the G1 pieces. Every case checks that each kernel curve not kept is deleted and that
// the edge lists exactly the pcurves appended for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_system.h"
#include "geom/curve_test_support.h"
#include "gk/gk_errmgr.h"
#include "representation/entities/scripted_curve_source.h"
#include "representation/sheet/geometry_only_exporter.h"
#include "representation/sheet/ps_trimcurvesteps.h"
#include "representation/sheet/sheetbody_curves_fixture.h"
#include "session_text_capture.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilktest/curve_fixtures.h"
#include "zilktest/kernel_script.h"
#include "zilktest/partition_state.h"

namespace sheet_curves3d {

using curve_source::ScriptedCurveSource;
using curve_test::OptionScope;
using zilktest::Fault;
using zilktest::KernelScript;

using TextCapture = SessionTextCapture;

// An exporter that answers one edge's curve from the scripted source; it notes whether the
// degeneracy fix was on at each question and, when asked, throws the connector's abort status
// from a given question on.
class EdgeCurveExporter : public sheet_source::GeometryOnlyExporter {
 public:
  explicit EdgeCurveExporter(ScriptedCurveSource* source)
      : GeometryOnlyExporter(source), source_(source) {}
  ZILPResult GetEdgeCurve(const ZILKIdentifier&, ZILKIdentifier& curve) override {
    fixOn.push_back(Ps_OptionIsOn(Ps_OptionDoc::FixCurveDegenracy));
    if (throwAt > 0 && static_cast<int>(fixOn.size()) >= throwAt) throw Gk_ErrMgr::AbortValue(1);
    curve = source_->Curve();
    return zilk_result::kSuccess;
  }
  std::vector<bool> fixOn;  // one entry a question
  int throwAt = 0;          // the question (1-based) that throws; 0: none

 private:
  ScriptedCurveSource* source_;
};

// A straight B-spline from a to b over [0, 1] (degree 2: the importer keeps it a B-spline).
void StraightSpline(ScriptedCurveSource& source, ZILKPoint3D a, ZILKPoint3D b) {
  const ZILKPoint3D mid((a.x() + b.x()) / 2, (a.y() + b.y()) / 2, (a.z() + b.z()) / 2);
  source.nurbs = ZILKBSplineDef3D(zilktest::Knots(2, {0, 1}, {3, 3}), zilktest::Poles({a, mid, b}));
}

// A quadratic in the plane turning a right angle at its double knot 1: two G1 pieces.
void CornerSpline(ScriptedCurveSource& source) {
  source.nurbs =
      ZILKBSplineDef3D(zilktest::Knots(2, {0, 1, 2}, {3, 2, 3}),
                       zilktest::Poles({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}}));
}

class SheetCurves3D : public Ps_SheetBodyCurvesTest {
 protected:
  ZILKIdentifier Edge() {
    return ZILKIdentifier(&edgeKey_, ZILKBRepExporter::ZILKBRepTypeEdge, nullptr, "");
  }
  // A fresh trim data on the plane, face sense as given, loop 2.
  void Fresh(bool sense = true) {
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    SetTrim(plane_, sense, 2);
  }
  bool Run(EdgeCurveExporter& exporter, Gk_Domain& domain, bool sense = true) {
    return body_->CreateCurves3D(Edge(), &exporter, &domain, sense);
  }

 private:
  int edgeKey_ = 0;
};

// The pcurve covers the coedge's stretch of the curve and runs along the coedge, backwards on a
// reversed face: the interval is negated exactly when the curve made runs against the source's
// data (a reversed face, or a coedge against its curve, but not both).
TEST_F(SheetCurves3D, ACoedgeCurveIsProjectedAppendedAndListedForItsEdge) {
  struct Case {
    bool faceSense, coedgeSense;
    ZILKPoint3D start, end;  // of the appended pcurve
    double low, high;        // the domain written back
  };
  // The curve runs (2t, t, 0) over [0, 1]; the coedge uses [0.25, 0.5].
  const ZILKPoint3D a(0.5, 0.25, 0), b(1, 0.5, 0);
  const Case cases[] = {
      {true, true, a, b, 0.25, 0.5},
      {true, false, b, a, -0.5, -0.25},
      {false, true, b, a, -0.5, -0.25},
      {false, false, a, b, 0.25, 0.5},
  };
  for (const Case& c : cases) {
    ScriptedCurveSource source;
    StraightSpline(source, {0, 0, 0}, {2, 1, 0});
    EdgeCurveExporter exporter(&source);
    Fresh(c.faceSense);
    const zilktest::PartitionState before(partition_);
    Gk_Domain domain(0.25, 0.5);
    ASSERT_TRUE(Run(exporter, domain, c.coedgeSense)) << c.faceSense << c.coedgeSense;
    EXPECT_EQ(source.LiveArrays(), 0);
    EXPECT_NEAR(domain.low(), c.low, 1e-12) << c.faceSense << c.coedgeSense;
    EXPECT_NEAR(domain.high(), c.high, 1e-12) << c.faceSense << c.coedgeSense;
    const std::vector<int> pcurves = PCurves();
    ASSERT_EQ(pcurves.size(), 1u) << c.faceSense << c.coedgeSense;
    EXPECT_EQ(LoopNumbers(), std::vector<int>{2});
    EXPECT_EQ(SetNumbers(), std::vector<int>{1});
    const ZILKMILDomain interval = Domains()[0];
    EXPECT_LT(Distance(At(pcurves[0], interval.low), {c.start.x(), c.start.y(), 0}), 1e-9)
        << c.faceSense << c.coedgeSense;
    EXPECT_LT(Distance(At(pcurves[0], interval.high), {c.end.x(), c.end.y(), 0}), 1e-9)
        << c.faceSense << c.coedgeSense;
    EXPECT_EQ(EdgePCurves(Edge()), pcurves);
    EXPECT_EQ(before.NewEntities(), 1) << "the 3D curve is gone, the pcurve stays";
    EXPECT_EQ(before.NewAllocations(), 0);
  }
}

TEST_F(SheetCurves3D, ASeamEdgeListsThePCurvesOfBothItsCoedges) {
  ScriptedCurveSource source;
  StraightSpline(source, {0, 0, 0}, {2, 1, 0});
  EdgeCurveExporter exporter(&source);
  Fresh();
  Gk_Domain first(0, 1), second(0, 1);
  ASSERT_TRUE(Run(exporter, first));
  ASSERT_TRUE(Run(exporter, second, false));
  ASSERT_EQ(PCurves().size(), 2u);
  EXPECT_EQ(EdgePCurves(Edge()), PCurves());
}

TEST_F(SheetCurves3D, DegenerateCurvesAreSkippedOnlyWithoutRealLength) {
  struct Case {
    double length;
    bool skipped;
  };
  for (const Case& c : {Case{1e-9, true}, Case{1e-3, false}}) {
    ScriptedCurveSource source;
    StraightSpline(source, {0, 0, 0}, {c.length, 0, 0});
    EdgeCurveExporter exporter(&source);
    Fresh();
    const zilktest::PartitionState before(partition_);
    KernelScript script;
    script.Report("ZILKMILGeometryCheck", {Fault(zilkmil::kFaultGeomDegenerate, 0)});
    const TextCapture capture;
    Gk_Domain domain(0, 1);
    EXPECT_TRUE(Run(exporter, domain)) << c.length << ": the coedge is served either way";
    EXPECT_EQ(capture.Says("Skipping degen 3d curves"), c.skipped) << c.length;
    EXPECT_EQ(PCurves().size(), c.skipped ? 0u : 1u) << c.length;
    EXPECT_EQ(before.NewEntities(), c.skipped ? 0 : 1) << c.length << ": the 3D curve is gone";
    EXPECT_EQ(HasEdgeEntry(Edge()), !c.skipped) << c.length;
  }
}

// Passes whose last pcurve fails the check leave their pcurves behind only until a later pass
// makes its own; whatever the last pass leaves, nothing of the earlier ones stays.
TEST_F(SheetCurves3D, PCurvesOfFailedPassesAreDeletedOnce) {
  const std::vector<ZILKMILCheckError> failed = {Fault(zilkmil::kFaultGeomSelfIntersects, 0)};
  struct Case {
    const char* name;
    std::vector<std::vector<ZILKMILCheckError>> checks;  // the pre-check, then each judged pass
    int refusedAfter;  // projections that run before the rest are refused (0: none refused)
    int projections;
    bool served;
    size_t appended;
  };
  const Case cases[] = {
      {"third pass accepted", {{}, failed, failed, {}}, 0, 3, true, 1},
      {"every pass failing: the last one is used",
       {{}, failed, failed, failed, failed},
       0,
       4,
       true,
       1},
      {"the last pass refused after three failing", {{}, failed, failed, failed}, 3, 4, false, 0},
  };
  for (const Case& c : cases) {
    ScriptedCurveSource source;
    StraightSpline(source, {0, 0, 0}, {2, 1, 0});
    EdgeCurveExporter exporter(&source);
    Fresh();
    const zilktest::PartitionState before(partition_);
    KernelScript script;
    script.ReportInTurn("ZILKMILGeometryCheck", c.checks);
    if (c.refusedAfter > 0)
      script.AnswerAfter("ZILKMILCreatePCurveFromCurveAndSurface", c.refusedAfter,
                         zilkmil::kResultEmbedFailed);
    Gk_Domain domain(0, 1);
    EXPECT_EQ(Run(exporter, domain), c.served) << c.name;
    EXPECT_EQ(script.Calls("ZILKMILCreatePCurveFromCurveAndSurface"), c.projections) << c.name;
    EXPECT_EQ(PCurves().size(), c.appended) << c.name;
    EXPECT_EQ(EdgePCurves(Edge()), PCurves()) << c.name;
    EXPECT_EQ(before.NewEntities(), static_cast<long>(c.appended))
        << c.name << ": no pcurve of a failed pass and no 3D curve is left";
  }
}

// Result 64: the coedge's interval reaches beyond the curve; the next pass projects the curve's
// own domain.
TEST_F(SheetCurves3D, AnIntervalBeyondTheCurveSwitchesToTheCurvesOwnDomain) {
  struct Case {
    bool beyond;
    double low, high;  // of the appended pcurve
  };
  for (const Case& c : {Case{false, 0.25, 0.75}, Case{true, 0, 1}}) {
    ScriptedCurveSource source;
    StraightSpline(source, {0, 0, 0}, {2, 1, 0});
    EdgeCurveExporter exporter(&source);
    Fresh();
    KernelScript script;
    if (c.beyond)
      script.Answer("ZILKMILCreatePCurveFromCurveAndSurface", zilkmil::kResultIntervalOutsideCurve);
    Gk_Domain domain(0.25, 0.75);
    ASSERT_TRUE(Run(exporter, domain)) << c.beyond;
    EXPECT_EQ(script.Calls("ZILKMILCreatePCurveFromCurveAndSurface"), c.beyond ? 2 : 1);
    ASSERT_EQ(PCurves().size(), 1u);
    EXPECT_NEAR(Domains()[0].low, c.low, 1e-9) << c.beyond;
    EXPECT_NEAR(Domains()[0].high, c.high, 1e-9) << c.beyond;
  }
}

// A curve flagged degenerate with real length that projects to nothing is imported once more with
// the degeneracy fix on. The option is as it was afterwards, and the retry count at rest: the same
// coedge retries again on the next call.
TEST_F(SheetCurves3D, TheDegeneracyRetryRunsOnceAndRestoresTheOption) {
  struct Case {
    const char* name;
    bool fixBefore;
    bool innerFails;  // the retry meets the same degenerate curve and nothing projected
    bool innerThrows;
  };
  const Case cases[] = {
      {"retry succeeds", false, false, false},
      {"retry succeeds, fix already on", true, false, false},
      {"retry fails", false, true, false},
      {"retry throws", false, false, true},
  };
  for (const Case& c : cases) {
    const OptionScope fix(Ps_OptionDoc::FixCurveDegenracy, c.fixBefore);
    for (int round = 0; round < 2; ++round) {
      ScriptedCurveSource source;
      StraightSpline(source, {0, 0, 0}, {2, 1, 0});
      EdgeCurveExporter exporter(&source);
      exporter.throwAt = c.innerThrows ? 2 : 0;
      Fresh();
      const zilktest::PartitionState before(partition_);
      KernelScript script;
      // The first import's pre-check flags the curve; its four passes project nothing.
      script.Report("ZILKMILGeometryCheck", {Fault(zilkmil::kFaultGeomDegenerate, 0)},
                    c.innerFails ? 2 : 1);
      script.Answer("ZILKMILCreatePCurveFromCurveAndSurface", zilkmil::kResultEmbedFailed,
                    c.innerFails ? 8 : 4);
      Gk_Domain domain(0, 1);
      if (c.innerThrows) {
        EXPECT_THROW(Run(exporter, domain), Gk_ErrMgr::AbortValue) << c.name;
      } else {
        EXPECT_EQ(Run(exporter, domain), !c.innerFails) << c.name << " round " << round;
      }
      EXPECT_EQ(exporter.fixOn, (std::vector<bool>{c.fixBefore, true})) << c.name;
      EXPECT_EQ(Ps_OptionIsOn(Ps_OptionDoc::FixCurveDegenracy), c.fixBefore) << c.name;
      const size_t appended = c.innerFails || c.innerThrows ? 0u : 1u;
      EXPECT_EQ(PCurves().size(), appended) << c.name;
      EXPECT_EQ(EdgePCurves(Edge()), PCurves()) << c.name;
      EXPECT_EQ(before.NewEntities(), static_cast<long>(appended))
          << c.name << ": neither import's curve is left";
    }
  }
}

// Fault 16 on a projected pcurve: this call's pcurves are taken back and the curve goes to the G1
// pieces; when the split fails, the projection is appended as it is; without healing nothing is.
TEST_F(SheetCurves3D, FaultSixteenTakesBackThisCallsPCurves) {
  const std::vector<ZILKMILCheckError> invalid = {Fault(zilkmil::kFaultSPCurveInvalid, 0)};
  const std::vector<ZILKMILCheckError> degenerate = {Fault(zilkmil::kFaultGeomDegenerate, 0)};
  struct Case {
    const char* name;
    bool corner;  // a curve with a G1 break (else a straight one, which the split refuses)
    bool noHealing;
    std::vector<std::vector<ZILKMILCheckError>> checks;  // pre-check, judge, then the walks
    size_t appended;
    const char* message;
  };
  const Case cases[] = {
      {"split into its G1 pieces", true, false, {{}, {}, invalid}, 2, nullptr},
      {"split refused: the projection kept",
       false,
       false,
       {{}, {}, invalid, invalid},
       1,
       "Invalid Spcurve - fault 16"},
      {"no healing: nothing appended", true, true, {invalid}, 0, nullptr},
      {"fault 27: kept out", false, false, {{}, {}, degenerate}, 0, "Invalid Spcurve - fault 27"},
  };
  for (const Case& c : cases) {
    ScriptedCurveSource source;
    if (c.corner)
      CornerSpline(source);
    else
      StraightSpline(source, {0, 0, 0}, {2, 1, 0});
    EdgeCurveExporter exporter(&source);
    const OptionScope noHealing(Ps_OptionDoc::AbsolutelyNoHealing, c.noHealing);
    Fresh();
    // A pcurve listed before this call stays where it is.
    ScriptedCurveSource other;
    StraightSpline(other, {0, 0, 0}, {0, 1, 0});
    EdgeCurveExporter otherExporter(&other);
    Gk_Domain otherDomain(0, 1);
    ASSERT_TRUE(body_->CreateCurves3D(
        ZILKIdentifier(&other, ZILKBRepExporter::ZILKBRepTypeEdge, nullptr, ""), &otherExporter,
        &otherDomain, true));
    const std::vector<int> earlier = PCurves();
    ASSERT_EQ(earlier.size(), 1u);
    const zilktest::PartitionState before(partition_);
    KernelScript script;
    script.ReportInTurn("ZILKMILGeometryCheck", c.checks);
    // The break test before the projection finds none, so that the corner is met by fault 16
    // (the importer, which the trim route runs without G1 smoothing, does not look for breaks).
    const OptionScope noG1(Ps_OptionDoc::MakeG1, false);
    if (c.corner)
      script.Answer("ZILKMILFindG1DiscontinuityOnBSplineCurve", zilkmil::kResultFailure);
    const TextCapture capture;
    Gk_Domain domain(0, c.corner ? 2 : 1);
    EXPECT_TRUE(Run(exporter, domain)) << c.name;
    const std::vector<int> pcurves = PCurves();
    ASSERT_EQ(pcurves.size(), 1 + c.appended) << c.name;
    EXPECT_EQ(pcurves[0], earlier[0]) << c.name;
    EXPECT_EQ(EdgePCurves(Edge()), std::vector<int>(pcurves.begin() + 1, pcurves.end())) << c.name;
    EXPECT_EQ(before.NewEntities(), static_cast<long>(c.appended))
        << c.name << ": the rejected projection, the 3D curve and the split's approximations go";
    if (c.message != nullptr) {
      EXPECT_TRUE(capture.Says(c.message)) << c.name << capture.text;
    }
  }
}

// A curve that turns a corner inside the coedge goes to its G1 pieces before it is projected
// whole: a pcurve per piece, each checking clean, the 3D curve gone; with the surface and against
// it. Without healing it is projected whole; a split that fails leaves no piece behind and the
// whole projection takes its place.
TEST_F(SheetCurves3D, ACurveTurningACornerIsProjectedPieceByPiece) {
  struct Case {
    const char* name;
    bool sense;
    bool noHealing;
    bool splitFails;
    std::vector<std::array<double, 2>> intervals;  // of the pcurves appended, in order
  };
  const Case cases[] = {
      {"with the surface", true, false, false, {{0, 1}, {1, 2}}},
      {"against the surface", false, false, false, {{1, 2}, {0, 1}}},
      {"no healing", true, true, false, {{0, 2}}},
      {"the split fails", true, false, true, {{0, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedCurveSource source;
    CornerSpline(source);
    EdgeCurveExporter exporter(&source);
    const OptionScope noHealing(Ps_OptionDoc::AbsolutelyNoHealing, c.noHealing);
    // As the trim route imports curves: without G1 smoothing.
    const OptionScope noG1(Ps_OptionDoc::MakeG1, false);
    Fresh(c.sense);
    const zilktest::PartitionState before(partition_);
    KernelScript script;
    // The second piece's projection fails at every tolerance.
    if (c.splitFails)
      script.AnswerAfter("ZILKMILCreatePCurveFromCurveAndSurface", 1, zilkmil::kResultBadArgument);
    Gk_Domain domain(0, 2);
    EXPECT_TRUE(Run(exporter, domain));
    const std::vector<int> pcurves = PCurves();
    ASSERT_EQ(pcurves.size(), c.intervals.size());
    for (size_t i = 0; i < pcurves.size(); ++i) {
      ZILKMILDomain own;
      ASSERT_EQ(ZILKMILGetCurveDomain(pcurves[i], &own), zilkmil::kResultOk);
      // A pcurve runs along the coedge, so against the surface its parameter is negated.
      const double sign = c.sense ? 1.0 : -1.0;
      EXPECT_NEAR(std::min(sign * own.low, sign * own.high), c.intervals[i][0], 1e-9) << i;
      EXPECT_NEAR(std::max(sign * own.low, sign * own.high), c.intervals[i][1], 1e-9) << i;
      if (!c.splitFails && !c.noHealing) {
        EXPECT_EQ(Ps_FirstGeometryFault(pcurves[i]), 0) << i;
      }
    }
    EXPECT_EQ(EdgePCurves(Edge()), pcurves);
    EXPECT_EQ(before.NewEntities(), static_cast<long>(pcurves.size()))
        << "the 3D curve, the approximations and a failed split's pieces go";
  }
}

}  // namespace sheet_curves3d

namespace sheet_curves3d {

// A split that fails after its first piece: that piece would run over the projection kept in its
// place, so it is taken back and deleted.
TEST_F(SheetCurves3D, AFailedSplitLeavesNoPieceBesideTheProjection) {
  const std::vector<ZILKMILCheckError> invalid = {Fault(zilkmil::kFaultSPCurveInvalid, 0)};
  ScriptedCurveSource source;
  CornerSpline(source);
  EdgeCurveExporter exporter(&source);
  Fresh();
  const zilktest::PartitionState before(partition_);
  KernelScript script;
  // Pre-check, judge, the walk's fault 16, the first piece's check, the fallback walk.
  script.ReportInTurn("ZILKMILGeometryCheck", {{}, {}, invalid, {}, invalid});
  // The break test before the projection finds none, so that the corner is met by fault 16
  // (the importer, which the trim route runs without G1 smoothing, does not look for breaks).
  const OptionScope noG1(Ps_OptionDoc::MakeG1, false);
  script.Answer("ZILKMILFindG1DiscontinuityOnBSplineCurve", zilkmil::kResultFailure);
  // The projection, then the first piece's; the second piece's fails.
  script.AnswerAfter("ZILKMILCreatePCurveFromCurveAndSurface", 2, zilkmil::kResultBadArgument);
  Gk_Domain domain(0, 2);
  EXPECT_TRUE(Run(exporter, domain));
  EXPECT_EQ(script.Calls("ZILKMILCreatePCurveFromCurveAndSurface"), 3);
  ASSERT_EQ(PCurves().size(), 1u);
  ZILKMILDomain own;
  ASSERT_EQ(ZILKMILGetCurveDomain(PCurves()[0], &own), zilkmil::kResultOk);
  EXPECT_NEAR(own.low, 0, 1e-9) << "the whole projection, not a piece";
  EXPECT_NEAR(own.high, 2, 1e-9);
  EXPECT_EQ(EdgePCurves(Edge()), PCurves());
  EXPECT_EQ(before.NewEntities(), 1);
}

}  // namespace sheet_curves3d
