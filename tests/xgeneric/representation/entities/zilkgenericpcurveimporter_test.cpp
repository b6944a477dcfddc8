// The pcurve importer on 2D curves a scripted source hands out: control points through the
// inverse of the face surface's parameter map, the parameter through the inverse of the source's,
// weights kept, periodic curves that do not wrap made open, other kinds refused.
#include "representation/entities/zilkgenericpcurveimporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "connector_fixture.h"
#include "representation/entities/scripted_curve_source.h"
#include "zilktest/brep_walk.h"
#include "zilktest/curve_fixtures.h"
#include "zilktest/partition_state.h"

namespace pcurve_import {

using curve_source::ScriptedCurveSource;

struct Imported {
  ZILPResult result;
  int tag = 0;
  Gk_Domain domain;
};

class PCurveImporter : public ConnectorSession {
 protected:
  Imported Import(ScriptedCurveSource& source, const Gk_Domain& domain, const Gk_BiLinMap& map,
                  bool sense = true) {
    const zilktest::PartitionState before(partition_);
    ZILKGenericPCurveImporter importer;
    importer.SetDomain(domain);
    importer.SetMorph(ZILKMorph3D(0.001));  // kept, not applied: the curve is 2D
    importer.SetParamMap(map);
    importer.SetSense(sense);
    ZILKGeometryExporter* exporter = &source;
    Imported out;
    out.result = importer.ImportPCurve(source.PCurve(), exporter);
    out.tag = importer.GetTag();
    out.domain = importer.GetDomain();
    EXPECT_EQ(before.NewEntities(), out.tag != 0 ? 1 : 0) << "only the curve handed back";
    EXPECT_EQ(before.NewAllocations(), 0);
    EXPECT_EQ(source.LiveArrays(), 0);
    EXPECT_EQ(out.result.IsSuccess(), out.tag != 0);
    return out;
  }
};

ZILKPoint2D At(int curve, double t) {
  ZILKMILVector p;
  EXPECT_EQ(ZILKMILEvaluateCurve(curve, t, 0, &p), zilkmil::kResultOk);
  EXPECT_EQ(p.z, 0.0);
  return ZILKPoint2D(p.x, p.y);
}

// The u map u * 2 + 1, the v map the identity.
Gk_BiLinMap Stretched() {
  return Gk_BiLinMap(Gk_LinMapExt(2.0, 0.0, 1.0), Gk_LinMapExt(false));
}

// A rational quarter circle of radius 3 about (1, 2) over [0.5, 2.5].
ZILKBSplineDef2D RationalArc() {
  const double h = std::sqrt(0.5);
  ZILKPolygonWeight2D poles;
  poles.append(ZILKWeightPoint2D(ZILKPoint2D(4, 2), 1.0));
  poles.append(ZILKWeightPoint2D(ZILKPoint2D(4, 5), h));
  poles.append(ZILKWeightPoint2D(ZILKPoint2D(1, 5), 1.0));
  return ZILKBSplineDef2D(zilktest::Knots(2, {0.5, 2.5}, {3, 3}), poles);
}

// The kernel curve at t against the source's point at the parameter the map gives, taken back
// through the inverse of the surface map; 16 samples over the domain, ends included.
double Deviation(ScriptedCurveSource& source, const Imported& made, const Gk_BiLinMap& map,
                 double (*sourceParameter)(double)) {
  ZILPResult read;
  const brep_walk::PCurveForm form = brep_walk::ReadPCurve(source, source.PCurve(), read);
  EXPECT_TRUE(read.IsSuccess());
  double worst = 0.0;
  for (int i = 0; i < 16; ++i) {
    const double t = made.domain.locate(i / 15.0);
    worst = std::max(worst, At(made.tag, t).Distance(map.invert(form(sourceParameter(t)))));
  }
  return worst;
}

TEST_F(PCurveImporter, ControlPointsGoThroughTheInverseSurfaceMapWithTheirWeights) {
  for (const Gk_BiLinMap& map : {Gk_BiLinMap(), Stretched()}) {
    ScriptedCurveSource source;
    source.pnurbs = RationalArc();
    const Imported made = Import(source, Gk_Domain(0.7, 2.1), map);
    ASSERT_NE(made.tag, 0);
    EXPECT_EQ(made.domain.low(), 0.7) << "handed back as given";
    EXPECT_EQ(made.domain.high(), 2.1);
    EXPECT_LT(Deviation(source, made, map, [](double t) { return t; }), 1e-12);
    ZILKMILBSplCrvDef def;
    ASSERT_EQ(ZILKMILGetBSplineCurve(made.tag, &def), zilkmil::kResultOk);
    EXPECT_EQ(def.is_rational, 1);
    EXPECT_EQ(ZILKMILBSplCrvMemoryFree(def), zilkmil::kResultOk);
  }
}

TEST_F(PCurveImporter, DirectionAgainstTheSenseRunsTheCurveBackwards) {
  ScriptedCurveSource source;
  source.pnurbs = RationalArc();
  source.forward = true;
  const Imported made = Import(source, Gk_Domain(-2.5, -0.5), Stretched(), false);
  ASSERT_NE(made.tag, 0);
  EXPECT_LT(Deviation(source, made, Stretched(), [](double t) { return -t; }), 1e-12);
}

TEST_F(PCurveImporter, PeriodicCurveThatDoesNotWrapIsMadeOpen) {
  // Flagged periodic, but its last two control points do not repeat its first two.
  ZILKPolygonWeight2D poles;
  for (const auto& p : std::vector<ZILKPoint2D>{{0, 0}, {2, 0}, {3, 2}, {1, 3}, {-1, 2}, {0, 1}})
    poles.append(ZILKWeightPoint2D(p, 1.0));
  std::vector<double> knots;
  for (int i = 0; i < 9; ++i) knots.push_back(i);
  ScriptedCurveSource source;
  source.pnurbs = ZILKBSplineDef2D(zilktest::Knots(2, knots, std::vector<int>(9, 1)), poles, true);
  const Imported made = Import(source, Gk_Domain(2, 6), Gk_BiLinMap());
  ASSERT_NE(made.tag, 0);
  ZILKMILBSplCrvDef def;
  ASSERT_EQ(ZILKMILGetBSplineCurve(made.tag, &def), zilkmil::kResultOk);
  EXPECT_EQ(def.is_periodic, 0);
  EXPECT_EQ(ZILKMILBSplCrvMemoryFree(def), zilkmil::kResultOk);
  EXPECT_LT(Deviation(source, made, Gk_BiLinMap(), [](double t) { return t; }), 1e-12);
}

TEST_F(PCurveImporter, OnlyBSplinesAreRead) {
  ScriptedCurveSource source;
  source.pnurbs = RationalArc();
  source.pcurveKind = 2;
  const Imported made = Import(source, Gk_Domain(0.5, 2.5), Gk_BiLinMap());
  EXPECT_EQ(made.result.Code(), zilk_result::kFailure);
  EXPECT_EQ(made.tag, 0);
}

TEST_F(PCurveImporter, CurveWithACornerIsMadeAsTheSourceHasIt) {
  // A quadratic turning a right angle at its double knot 1: the sheet body splits 2D curves at
  // such breaks, so the curve must be there to split.
  ZILKPolygonWeight2D poles;
  for (const auto& p : std::vector<ZILKPoint2D>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}})
    poles.append(ZILKWeightPoint2D(p, 1.0));
  ScriptedCurveSource source;
  source.pnurbs = ZILKBSplineDef2D(zilktest::Knots(2, {0, 1, 2}, {3, 2, 3}), poles);
  const Imported made = Import(source, Gk_Domain(0, 2), Stretched());
  ASSERT_NE(made.tag, 0);
  EXPECT_LT(Deviation(source, made, Stretched(), [](double t) { return t; }), 1e-12);
}

TEST_F(PCurveImporter, SingularSurfaceMapMakesNoCurve) {
  // Every u goes to 1: there is no way back into the kernel surface's parameters.
  ScriptedCurveSource source;
  source.pnurbs = RationalArc();
  const Gk_BiLinMap flat(Gk_LinMapExt(0.0, 0.0, 1.0), Gk_LinMapExt(false));
  const Imported made = Import(source, Gk_Domain(0.5, 2.5), flat);
  EXPECT_EQ(made.result.Code(), zilk_result::kFailure);
  EXPECT_EQ(made.tag, 0);
}

}  // namespace pcurve_import
