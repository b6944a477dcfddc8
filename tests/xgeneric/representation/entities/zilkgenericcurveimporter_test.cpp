// The curve importer on curves a scripted source hands out: each kind made in the caller's
// parameter under the identity, a unit morph and the reversal map, compared with the source's
// own curve; the ellipse whose second radius is the larger; the B-spline repairs and what they
// leave in the partition.
#include "representation/entities/zilkgenericcurveimporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_system.h"
#include "connector_fixture.h"
#include "geom/curve_test_support.h"
#include "geom/ps_curvetranslator.h"
#include "gk/zilkbsplinelayout.h"
#include "representation/entities/scripted_curve_source.h"
#include "session_text_capture.h"
#include "util/ps_optiondoc.h"
#include "zilktest/brep_walk.h"
#include "zilktest/kernel_script.h"
#include "zilktest/partition_state.h"

namespace {

using curve_source::ScriptedCurveSource;
using curve_test::At;
using curve_test::OptionScope;
using zilktest::Knots;
using zilktest::Poles;

using TextCapture = SessionTextCapture;

struct Imported {
  ZILPResult result;
  int tag = 0;
  Gk_Domain domain;
};

class CurveImporter : public ConnectorSession {
 protected:
  // One import as the callers make it; the partition then holds the curve handed back and
  // nothing else, and every array the source handed out is back.
  Imported Import(ScriptedCurveSource& source, const Gk_Domain& domain,
                  const ZILKMorph3D& morph = ZILKMorph3D(), const Gk_LinMap& map = Gk_LinMap(),
                  bool sense = true) {
    const zilktest::PartitionState before(partition_);
    ZILKGenericCurveImporter importer;
    importer.SetMorph(morph);
    importer.SetDomain(domain);
    importer.SetParamMap(map);
    ZILKGeometryExporter* exporter = &source;
    Imported out;
    out.result = importer.ImportCurve(source.Curve(), exporter, sense);
    out.tag = importer.GetTag();
    out.domain = importer.GetDomain();
    EXPECT_EQ(before.NewEntities(), out.tag != 0 ? 1 : 0) << "only the curve handed back";
    EXPECT_EQ(before.NewAllocations(), 0);
    EXPECT_EQ(source.LiveArrays(), 0);
    if (out.tag != 0) {
      int cls = 0;
      EXPECT_EQ(ZILKMILEntityGetClass(out.tag, &cls), zilkmil::kResultOk) << "the curve lives";
    }
    return out;
  }
};

int CiClassOf(int curve) {
  int cls = 0;
  EXPECT_EQ(ZILKMILEntityGetClass(curve, &cls), zilkmil::kResultOk);
  return cls;
}

// The largest distance between the kernel curve over the imported domain and the source curve
// (rebuilt from the source's answers alone) over [low, high], both at 16 samples, ends included,
// the source's points moved by the morph; `reversed` walks the source from high to low.
double Deviation(ScriptedCurveSource& source, const Imported& made, double low, double high,
                 const ZILKMorph3D& morph, bool reversed) {
  ZILPResult read;
  const brep_walk::CurveForm form = brep_walk::ReadCurve(source, source.Curve(), read);
  EXPECT_TRUE(read.IsSuccess());
  double worst = 0.0;
  for (int i = 0; i < 16; ++i) {
    const double f = i / 15.0;
    const double t = reversed ? high - f * (high - low) : low + f * (high - low);
    const ZILKPoint3D expected = morph.applyToPoint(form(t));
    worst = std::max(worst, At(made.tag, made.domain.locate(f)).Distance(expected));
  }
  return worst;
}

// The sources of every kind, each over a parameter interval of its own, handed out in a
// parametrisation of scale 2 and shift 0.5 (the data's parameter is 2 t + 0.5).
struct KindCase {
  const char* name;
  double low, high;
  void (*set)(ScriptedCurveSource&);
};

const KindCase kKinds[] = {
    {"line", -1.0, 2.5,
     [](ScriptedCurveSource& s) {
       s.kind = ZILKGeometryExporter::ZILKCurveLine;
       s.point[0] = 1, s.point[1] = 2, s.point[2] = 3;
       s.direction[0] = 0, s.direction[1] = 2, s.direction[2] = 1;
     }},
    {"circle", -0.4, 1.1,
     [](ScriptedCurveSource& s) {
       s.kind = ZILKGeometryExporter::ZILKCurveCircle;
       s.radius1 = s.radius2 = 2.0;
       s.centre[0] = 1, s.centre[1] = -1;
       s.reference[0] = 0, s.reference[1] = 1;
       s.normal[0] = 1, s.normal[2] = 0;
     }},
    {"ellipse", 0.2, 1.4,
     [](ScriptedCurveSource& s) {
       s.kind = ZILKGeometryExporter::ZILKCurveEllipse;
       s.radius1 = 3.0, s.radius2 = 1.5;
       s.centre[2] = 4;
     }},
    {"ellipse, second radius larger", 0.2, 1.4,
     [](ScriptedCurveSource& s) {
       s.kind = ZILKGeometryExporter::ZILKCurveEllipse;
       s.radius1 = 2.0, s.radius2 = 3.0;
       s.centre[2] = 4;
     }},
    {"rational B-spline", 0.1, 1.6,
     [](ScriptedCurveSource& s) { s.nurbs = zilktest::RationalCircle(); }},
    {"periodic B-spline", 0.6, 1.5,
     [](ScriptedCurveSource& s) { s.nurbs = curve_test::PeriodicCubic(); }},
    {"kind 0 read as a B-spline", 0.0, 1.25,
     [](ScriptedCurveSource& s) {
       s.kind = 0;
       s.nurbs = zilktest::Cubic();
     }},
    {"kind 5 read as a B-spline", 0.0, 1.25,
     [](ScriptedCurveSource& s) {
       s.kind = 5;
       s.nurbs = zilktest::Cubic();
     }},
};

TEST_F(CurveImporter, EveryKindRunsAsTheSourceUnderEachMap) {
  const Gk_LinMap reversal(-1.0, -0.0, true, true);
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    ScriptedCurveSource source;
    source.scale = 2.0;
    source.shift = 0.5;
    c.set(source);
    struct MapCase {
      const char* name;
      ZILKMorph3D morph;
      bool reversed;
    };
    const MapCase maps[] = {{"identity", ZILKMorph3D(), false},
                            {"unit morph", ZILKMorph3D(0.001), false},
                            {"reversal", ZILKMorph3D(), true}};
    for (const MapCase& m : maps) {
      SCOPED_TRACE(m.name);
      const Gk_Domain domain = m.reversed ? Gk_Domain(-c.high, -c.low) : Gk_Domain(c.low, c.high);
      const Imported made =
          Import(source, domain, m.morph, m.reversed ? reversal : Gk_LinMap(), true);
      ASSERT_TRUE(made.result.IsSuccess());
      ASSERT_NE(made.tag, 0);
      EXPECT_LT(Deviation(source, made, c.low, c.high, m.morph, m.reversed),
                1e-12 * m.morph.scaleFactor() * 10.0);
    }
  }
}

TEST_F(CurveImporter, EllipticalArcWithTheLargerSecondRadiusEndsWhereTheSourceEnds) {
  ScriptedCurveSource source;
  source.kind = ZILKGeometryExporter::ZILKCurveEllipse;
  source.radius1 = 2.0, source.radius2 = 3.0;
  const Imported made = Import(source, Gk_Domain(0.3, 1.2));
  ASSERT_NE(made.tag, 0);
  // The source arc runs from (2 cos 0.3, 3 sin 0.3) to (2 cos 1.2, 3 sin 1.2).
  EXPECT_LT(At(made.tag, made.domain.low())
                .Distance(ZILKPoint3D(2 * std::cos(0.3), 3 * std::sin(0.3), 0)),
            1e-12);
  EXPECT_LT(At(made.tag, made.domain.high())
                .Distance(ZILKPoint3D(2 * std::cos(1.2), 3 * std::sin(1.2), 0)),
            1e-12);
  // The kernel ellipse leads with its major radius, along normal x the given reference.
  ZILKMILEllipseDef ellipse;
  ASSERT_EQ(ZILKMILGetEllipse(made.tag, &ellipse), zilkmil::kResultOk);
  EXPECT_DOUBLE_EQ(ellipse.major_radius, 3.0);
  EXPECT_DOUBLE_EQ(ellipse.minor_radius, 2.0);
  EXPECT_NEAR(ellipse.basis.ref_direction.y, 1.0, 1e-15);
}

TEST_F(CurveImporter, SourceFailuresComeBackAndMakeNothing) {
  struct Case {
    const char* query;
    int kind;
  };
  const Case cases[] = {{"GetCurveType", ZILKGeometryExporter::ZILKCurveLine},
                        {"GetLinearCurveData", ZILKGeometryExporter::ZILKCurveLine},
                        {"GetEllipticalCurveData", ZILKGeometryExporter::ZILKCurveCircle}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    ScriptedCurveSource source;
    source.kind = c.kind;
    source.failing = c.query;
    const Imported made = Import(source, Gk_Domain(0, 1));
    EXPECT_EQ(made.result.Code(), zilk_result::kNotFound);
    EXPECT_EQ(made.tag, 0);
  }
  // NURBS data that cannot be had, or that makes no curve: reported, and a failure.
  for (const char* failing : {"GetNurbsCurveData", static_cast<const char*>(nullptr)}) {
    ScriptedCurveSource source;
    source.failing = failing;  // without a failure the data is the empty definition
    const TextCapture capture;
    const Imported made = Import(source, Gk_Domain(0, 1));
    EXPECT_EQ(made.result.Code(), zilk_result::kFailure);
    EXPECT_EQ(made.tag, 0);
    EXPECT_TRUE(capture.Says("Curve not created"));
  }
}

// A closed square as a periodic polyline: it breaks on its seam as at its other corners.
ZILKBSplineDef3D PeriodicSquare() {
  return ZILKBSplineDef3D(Knots(1, {0, 1, 2, 3, 4, 5, 6}, std::vector<int>(7, 1)),
                          Poles({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}), true);
}

bool IsPeriodic(int curve) {
  ZILKMILBSplCrvDef def;
  EXPECT_EQ(ZILKMILGetBSplineCurve(curve, &def), zilkmil::kResultOk);
  const bool periodic = def.is_periodic != 0;
  EXPECT_EQ(ZILKMILBSplCrvMemoryFree(def), zilkmil::kResultOk);
  return periodic;
}

TEST_F(CurveImporter, PeriodicCurveBreakingOnItsSeamComesBackOpen) {
  ScriptedCurveSource source;
  source.nurbs = PeriodicSquare();
  ASSERT_TRUE(source.nurbs.isValid());
  const TextCapture capture;
  const Imported made = Import(source, Gk_Domain(1, 5));
  ASSERT_NE(made.tag, 0);
  EXPECT_EQ(CiClassOf(made.tag), zilkmil::kClassBSplineCurve);
  EXPECT_FALSE(IsPeriodic(made.tag));
  EXPECT_LT(Deviation(source, made, 1, 5, ZILKMorph3D(), false), 1e-12);
  EXPECT_TRUE(capture.Says("Curve discontinuous")) << "its corners stay";
}

TEST_F(CurveImporter, G1RepairsRunOnlyWhenAsked) {
  for (bool makeG1 : {true, false}) {
    SCOPED_TRACE(makeG1);
    const OptionScope option(Ps_OptionDoc::MakeG1, makeG1);
    ScriptedCurveSource source;
    source.nurbs = curve_test::CubicWithSlightKink();
    const zilktest::KernelScript script;
    const TextCapture capture;
    const Imported made = Import(source, Gk_Domain(0, 2));
    ASSERT_NE(made.tag, 0);
    EXPECT_EQ(script.Calls("ZILKMILFindG1DiscontinuityOnBSplineCurve") > 0, makeG1);
    // Off, the curve keeps its break and nothing is said; on, knot removal or smoothing mends it.
    if (!makeG1) {
      EXPECT_TRUE(capture.text.empty()) << capture.text;
    }
    EXPECT_EQ(Ps_CurveTranslator::HasG1Discontinuity(made.tag), !makeG1);
    // Smoothed, the curve moves by far less than a tenth of its size; left alone, not at all.
    EXPECT_LT(Deviation(source, made, 0, 2, ZILKMorph3D(), false), makeG1 ? 0.05 : 1e-12);
  }
}

TEST_F(CurveImporter, RefusedRebuildKeepsTheCurveBefore) {
  ScriptedCurveSource source;
  source.nurbs = curve_test::CubicWithSlightKink();
  zilktest::KernelScript script;
  // The first curve is made; every rebuild of the repairs is refused.
  script.AnswerAfter("ZILKMILCreateBSplineCurve_2", 1, zilkmil::kResultBadArgument, 10);
  const TextCapture capture;
  const Imported made = Import(source, Gk_Domain(0, 2));
  EXPECT_TRUE(made.result.IsSuccess());
  ASSERT_NE(made.tag, 0);
  EXPECT_GE(script.Calls("ZILKMILCreateBSplineCurve_2"), 2) << "a rebuild was tried";
  EXPECT_EQ(CiClassOf(made.tag), zilkmil::kClassBSplineCurve);
  EXPECT_LT(Deviation(source, made, 0, 2, ZILKMorph3D(), false), 1e-12) << "the curve as made";
  EXPECT_TRUE(capture.Says("Curve discontinuous"));
}

// A periodic cubic with a double knot on its seam, held unwrapped (from its folded record: five
// control points, knots 0 1 2 3 with multiplicities 2 2 1 2).
ZILKBSplineDef3D PeriodicCubicWithDoubleSeam() {
  const double vertices[] = {3, 0, 0, 1, 2, 1, -1, 2, 2, -2, 0, 3, 0, -2, -1};
  const double knots[] = {0, 1, 2, 3};
  const int mults[] = {2, 2, 1, 2};
  ZILKBSplineDef3D def;
  EXPECT_TRUE(ZILKBSplineLayout::FromKernel(3, 5, 3, false, vertices, 4, mults, knots, true, def)
                  .IsSuccess());
  return def;
}

TEST_F(CurveImporter, PeriodicCurveIsOneCurveThroughEitherKnotForm) {
  const ZILKMorph3D morph(2.0);
  for (const ZILKBSplineDef3D& def : {curve_test::PeriodicCubic(), PeriodicCubicWithDoubleSeam()}) {
    ASSERT_TRUE(def.isValid());
    // The importer's knot vector with repeats, and the translator's distinct knots.
    const int vector = ZILKGenericCurveImporter::BuildBSplineCurve(def, morph);
    const int record = Ps_CurveTranslator::CreateSplineCurve(def, morph);
    ASSERT_NE(vector, 0);
    ASSERT_NE(record, 0);
    EXPECT_TRUE(IsPeriodic(vector));
    EXPECT_TRUE(IsPeriodic(record));
    const Gk_Domain domain = def.domain();
    for (int i = 0; i <= 32; ++i) {
      const double t = domain.locate(i / 32.0);
      EXPECT_LT(At(vector, t).Distance(morph.applyToPoint(def.eval(t))), 1e-12) << t;
      EXPECT_LT(At(vector, t).Distance(At(record, t)), 1e-12) << t;
    }
  }
}

TEST_F(CurveImporter, PeriodicCurveHandedOutFoldedIsUnwrapped) {
  // Each control point once and the knots of one period, as some systems hand periodic curves.
  const ZILKBSplineDef3D def = PeriodicCubicWithDoubleSeam();
  ScriptedCurveSource source;
  source.nurbs = def;
  source.folded = true;
  const Imported made = Import(source, def.domain());
  ASSERT_NE(made.tag, 0);
  EXPECT_TRUE(IsPeriodic(made.tag));
  for (int i = 0; i < 16; ++i) {
    const double t = def.domain().locate(i / 15.0);
    EXPECT_LT(At(made.tag, t).Distance(def.eval(t)), 1e-12) << t;
  }
}

// A polyline from (0, 0, 0) through (1, 0, 0) to (3, 0, 0) over [0, 2].
ZILKBSplineDef3D StraightPolyline() {
  return ZILKBSplineDef3D(Knots(1, {0, 1, 2}, {2, 1, 2}), Poles({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}));
}

TEST_F(CurveImporter, DegeneratePolylineBecomesALineOverTheSameEnds) {
  for (int code : {zilkmil::kFaultGeomDegenerate, zilkmil::kFaultSPCurveInvalid}) {
    SCOPED_TRACE(code);
    ScriptedCurveSource source;
    source.nurbs = StraightPolyline();
    zilktest::KernelScript script;
    script.Report("ZILKMILGeometryCheck", {zilktest::Fault(code, 0)});
    const Imported made = Import(source, Gk_Domain(0.5, 1.5), ZILKMorph3D(0.001));
    ASSERT_NE(made.tag, 0);
    EXPECT_EQ(CiClassOf(made.tag), zilkmil::kClassLine);
    // The polyline's points at 0.5 and 1.5, (0.5, 0, 0) and (2, 0, 0), moved by the morph.
    EXPECT_LT(At(made.tag, made.domain.low()).Distance(ZILKPoint3D(0.0005, 0, 0)), 1e-15);
    EXPECT_LT(At(made.tag, made.domain.high()).Distance(ZILKPoint3D(0.002, 0, 0)), 1e-15);
  }
}

TEST_F(CurveImporter, DegeneratePolylineWithoutATangentStays) {
  // The middle of the domain falls on the collapsed leg between the two equal points.
  ScriptedCurveSource source;
  source.nurbs = ZILKBSplineDef3D(Knots(1, {0, 1, 2, 3}, {2, 1, 1, 2}),
                                  Poles({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  zilktest::KernelScript script;
  script.Report("ZILKMILGeometryCheck", {zilktest::Fault(zilkmil::kFaultGeomDegenerate, 0)});
  const Imported made = Import(source, Gk_Domain(0, 3));
  ASSERT_NE(made.tag, 0);
  EXPECT_EQ(CiClassOf(made.tag), zilkmil::kClassBSplineCurve);
  EXPECT_LT(Deviation(source, made, 0, 3, ZILKMorph3D(), false), 1e-12);
}

}  // namespace
