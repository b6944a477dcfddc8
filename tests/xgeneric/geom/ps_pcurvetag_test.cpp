// Pcurve tags: kind, evaluation, subsets and merges of kernel pcurves, checked against the toolkit
// definitions they came from and against the edges of real faces.
#include "geom/ps_pcurvetag.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "geom_test_support.h"

namespace {

using geom_test::KernelPCurve;
using geom_test::Spline2D;

class PCurveTag : public ConnectorSession {
 protected:
  static Ps_PCurveTag* Tag(int curve) { return Ps_TagPointer<Ps_PCurveTag>(curve); }
  void TearDown() override {
    if (!made_.empty()) {
      EXPECT_EQ(ZILKMILDeleteEntity(static_cast<int>(made_.size()), made_.data()),
                zilkmil::kResultOk);
    }
    ConnectorSession::TearDown();
  }
  int Keep(int tag) {
    if (tag != 0) made_.push_back(tag);
    return tag;
  }
  std::vector<int> made_;
};

// A cubic with an interior knot and a rational quadratic (a quarter of the unit circle).
ZILKBSplineDef2D Cubic() {
  return Spline2D(3, {{0, 0}, {1, 2}, {2, -1}, {3, 1}, {4, 0}}, 0.0, 2.0);
}
ZILKBSplineDef2D Arc() {
  return Spline2D(2, {{1, 0, 1}, {1, 1, std::sqrt(0.5)}, {0, 1, 1}}, 0.0, 1.0);
}

TEST_F(PCurveTag, KindIsThreeForKernelBSplinesOnly) {
  const int pcurve = Keep(KernelPCurve(Cubic()));
  ZILKMILLineDef lineDef;
  int line = 0;
  ASSERT_EQ(ZILKMILCreateLine(&lineDef, &line), zilkmil::kResultOk);
  Keep(line);
  ZILKMILPlaneDef planeDef;
  int plane = 0;
  ASSERT_EQ(ZILKMILCreatePlane(&planeDef, &plane), zilkmil::kResultOk);
  Keep(plane);
  EXPECT_EQ(Tag(pcurve)->GetType(), 3);
  EXPECT_EQ(Tag(line)->GetType(), 0);
  EXPECT_EQ(Tag(plane)->GetType(), 0);
  EXPECT_EQ(Ps_PCurveTag::GetType(0), 0);
  EXPECT_TRUE(Ps_PCurveTag::GetBSpline(line).isEmpty());
}

TEST_F(PCurveTag, DefinitionAndEvaluationMatchTheToolkitCurve) {
  const ZILKBSplineDef2D defs[] = {Cubic(), Arc()};
  for (const ZILKBSplineDef2D& def : defs) {
    SCOPED_TRACE(def.isRational() ? "rational" : "polynomial");
    const int pcurve = Keep(KernelPCurve(def));
    ASSERT_NE(pcurve, 0);
    const ZILKBSplineDef2D back = Tag(pcurve)->GetBSpline();
    EXPECT_EQ(back.isRational(), def.isRational());
    EXPECT_TRUE(Tag(pcurve)->GetDomain().isSame(def.domain(), 1e-12));
    const Gk_Domain d = def.domain();
    for (int i = 0; i <= 12; ++i) {
      const double t = d.locate(i / 12.0);
      // A derivatives object of size 3: the position and the first two derivatives.
      ZILKCurveDerivatives2D kernelDers(3), toolkitDers(3);
      const ZILKPoint2D p = Tag(pcurve)->Evaluate(t, &kernelDers);
      const ZILKPoint2D q = def.eval(t, &toolkitDers);
      EXPECT_LT(p.Distance(q), 1e-12);
      EXPECT_LT(back.eval(t).Distance(q), 1e-12);
      for (int k = 0; k < 3; ++k)
        EXPECT_LT(kernelDers[k].Distance(toolkitDers[k]), 1e-8 * (1 + toolkitDers[k].Length()));
      EXPECT_NEAR(Tag(pcurve)->Invert(q), t, 1e-9);
    }
  }
}

// A parameter the kernel refuses (beyond a non-periodic curve's end, or on no curve) is reported
// and gives no point, with or without derivatives.
TEST_F(PCurveTag, EvaluationTheKernelRefusesGivesNoPoint) {
  const int pcurve = Keep(KernelPCurve(Cubic()));
  struct Case {
    const char* what;
    int tag;
    double t;
  } cases[] = {
      {"beyond the end", pcurve, 5.0}, {"before the start", pcurve, -1.0}, {"no curve", 0, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const long before = Gk_ErrMgr::assertionCount();
    const ZILKPoint2D p = Ps_PCurveTag::Evaluate(c.tag, c.t);
    EXPECT_TRUE(std::isnan(p.x()) && std::isnan(p.y()));
    ZILKCurveDerivatives2D ders(3);
    const ZILKPoint2D q = Ps_PCurveTag::Evaluate(c.tag, c.t, &ders);
    EXPECT_TRUE(std::isnan(q.x()) && std::isnan(q.y()));
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isnan(ders[k].x())) << k;
    EXPECT_EQ(Gk_ErrMgr::assertionCount(), before + 2);
  }
  // Inside the domain the point is the curve's.
  EXPECT_LT(Tag(pcurve)->Evaluate(1.0).Distance(Cubic().eval(1.0)), 1e-12);
}

TEST_F(PCurveTag, LineAndEllipseQueriesAreReportedAndEmpty) {
  const int pcurve = Keep(KernelPCurve(Cubic()));
  const long before = Gk_ErrMgr::assertionCount();
  EXPECT_FALSE(Tag(pcurve)->GetLine().isDefined());
  EXPECT_FALSE(Tag(pcurve)->GetEllipse().isDefined());
  EXPECT_FALSE(Tag(pcurve)->GetCircle().isDefined());
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), before + 3);
}

TEST_F(PCurveTag, CopyIsAnIndependentCurve) {
  const int pcurve = Keep(KernelPCurve(Arc()));
  Ps_PCurveTag* copy = Tag(pcurve)->Copy();
  ASSERT_NE(copy, nullptr);
  Keep(copy->GetTag());
  EXPECT_NE(copy->GetTag(), pcurve);
  EXPECT_LT(copy->Evaluate(0.3).Distance(Tag(pcurve)->Evaluate(0.3)), 1e-15);
  EXPECT_NEAR(Tag(pcurve)->GetLength(Gk_Domain(0.0, 1.0)), 0.5 * Gk_Def::ZILKPI, 1e-6);
}

TEST_F(PCurveTag, BoundingBoxHoldsTheCurve) {
  const int pcurve = Keep(KernelPCurve(Cubic()));
  const Gk_Domain d(0.5, 1.5);
  ZILKBox2D box;
  ASSERT_TRUE(Tag(pcurve)->GetBoundingBox(d, box).IsSuccess());
  for (int i = 0; i <= 100; ++i) EXPECT_TRUE(box.contains(Cubic().eval(d.locate(i / 100.0)), 1e-9));
  // No wider than the curve's own extent over the whole domain.
  ZILKBox2D whole;
  ASSERT_TRUE(Tag(pcurve)->GetBoundingBox(Cubic().domain(), whole).IsSuccess());
  EXPECT_TRUE(whole.isContained(box, 1e-9));
}

struct SubsetCase {
  const char* name;
  double low, high;
  bool sense;
  double pieceLow, pieceHigh;  // the domain of the piece that comes back
};

TEST_F(PCurveTag, SubsetsCutOrKeepTheCurveAndFollowTheSense) {
  const int pcurve = Keep(KernelPCurve(Cubic()));
  const ZILKBSplineDef2D def = Cubic();
  const double inf = 2.0 * Gk_Def::Infinity;
  const SubsetCase cases[] = {
      {"inner piece", 0.25, 1.5, true, 0.25, 1.5},
      {"inner piece reversed", 0.25, 1.5, false, 0.25, 1.5},
      {"own domain", 0.0, 2.0, true, 0.0, 2.0},
      {"own domain reversed", 0.0, 2.0, false, 0.0, 2.0},
      {"infinite", -inf, inf, true, 0.0, 2.0},
      {"infinite reversed", -inf, inf, false, 0.0, 2.0},
      {"beyond the curve", -1.0, 1.0, true, 0.0, 2.0},
      // Kernel trim intervals run a parameter tolerance past an end: cut at that end.
      {"start a hair before the curve's", -2.3e-7, 1.5, true, 0.0, 1.5},
      {"end a hair past the curve's", 0.25, 2.0 + 2.3e-7, false, 0.25, 2.0},
      {"both ends a hair outside", -2.3e-7, 2.0 + 2.3e-7, true, 0.0, 2.0},
  };
  for (const SubsetCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ZILKBSpline2D piece =
        Ps_PCurveTag::GetSubsetBSpline(pcurve, Gk_Domain(c.low, c.high, Gk_Def::FuzzKnot), c.sense);
    const Gk_Domain expected(c.pieceLow, c.pieceHigh);
    ASSERT_TRUE(piece.domain().isSame(expected, 1e-9));
    for (int i = 0; i <= 10; ++i) {
      const double t = expected.locate(i / 10.0);
      // Reversed: the same point set over the same domain, run the other way.
      const double onCurve = c.sense ? t : expected.low() + expected.high() - t;
      EXPECT_LT(piece.eval(t).Distance(def.eval(onCurve)), 1e-12);
    }
  }
}

TEST_F(PCurveTag, MergedPiecesFormOneCurveOverTheTarget) {
  const int first = Keep(KernelPCurve(Cubic()));
  const int second = Keep(KernelPCurve(Cubic()));
  const ZILKBSplineDef2D def = Cubic();
  // One tag: its subset reparametrised to the target.
  {
    ZILKDynamicArray<int> tags;
    tags.Add(first);
    ZILKDynamicArray<double> limits;
    limits.Add(0.5);
    limits.Add(1.5);
    const ZILKBSCurve2DHandle merged =
        Ps_PCurveTag::GetMergedBSpline(tags, limits, Gk_Domain(10.0, 20.0), true);
    ASSERT_TRUE(merged);
    EXPECT_TRUE(merged->getDomain().isSame(Gk_Domain(10.0, 20.0), 1e-9));
    for (int i = 0; i <= 10; ++i)
      EXPECT_LT(merged->eval(10.0 + i).Distance(def.eval(0.5 + i / 10.0)), 1e-12);
    EXPECT_EQ(tags.Count(), 1) << "the caller's handles stay valid";
  }
  // Two pieces that meet at t = 0.8 make the curve over [0.2, 1.7].
  {
    ZILKDynamicArray<int> tags;
    tags.Add(first);
    tags.Add(second);
    ZILKDynamicArray<double> limits;
    for (double v : {0.2, 0.8, 0.8, 1.7}) limits.Add(v);
    const ZILKBSCurve2DHandle merged =
        Ps_PCurveTag::GetMergedBSpline(tags, limits, Gk_Domain(0.2, 1.7), true);
    ASSERT_TRUE(merged);
    for (int i = 0; i <= 30; ++i) {
      const double t = 0.2 + 1.5 * i / 30.0;
      EXPECT_LT(merged->eval(t).Distance(def.eval(t)), 1e-9);
    }
  }
  // Nothing to merge, and a limit list too short for its tags.
  {
    ZILKDynamicArray<int> tags;
    ZILKDynamicArray<double> limits;
    EXPECT_FALSE(Ps_PCurveTag::GetMergedBSpline(tags, limits, Gk_Domain(0.0, 1.0), true));
    tags.Add(first);
    limits.Add(0.0);
    EXPECT_FALSE(Ps_PCurveTag::GetMergedBSpline(tags, limits, Gk_Domain(0.0, 1.0), true));
  }
}

// Pcurves of the edges of a real face: the straight line in the face's parameters between the
// parameters of the edge's ends, cut into two pieces and merged again against the edge; its image
// on the surface must lie on the edge's curve.
TEST_F(PCurveTag, MergedPCurvesOfRealFaceEdgesLieOnTheEdgeCurves) {
  int body = 0;
  ASSERT_EQ(zilkmil::ImportBrepFile(geom_test::ModelPath("box10.brep").c_str(), &body),
            zilkmil::kResultOk);
  int checkedEdges = 0;
  for (int face : geom_test::Tags(ZILKMILBodyGetFaces, body)) {
    int surface = 0;
    ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), zilkmil::kResultOk);
    for (int edge : geom_test::Tags(ZILKMILFaceGetEdges, face)) {
      int curve = 0;
      ASSERT_EQ(ZILKMILEdgeGetCurve(edge, &curve), zilkmil::kResultOk);
      int ends[2] = {0, 0};
      ASSERT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
      ZILKMILUVPoint uv[2];
      for (int k = 0; k < 2; ++k) {
        int point = 0;
        ASSERT_EQ(ZILKMILVertexGetPoint(ends[k], &point), zilkmil::kResultOk);
        ZILKMILPointDef position;
        ASSERT_EQ(ZILKMILGetPoint(point, &position), zilkmil::kResultOk);
        ASSERT_EQ(ZILKMILInvertOnSurface(surface, position.position, &uv[k]), zilkmil::kResultOk);
      }
      const int pcurve =
          Keep(KernelPCurve(Spline2D(1, {{uv[0].u, uv[0].v}, {uv[1].u, uv[1].v}}, 0.0, 1.0)));
      ZILKDynamicArray<int> tags;
      tags.Add(pcurve);
      tags.Add(pcurve);
      // Run against the edge: the pieces come in the order the reversed curve meets them.
      ZILKDynamicArray<double> limits;
      for (double v : {0.4, 1.0, 0.0, 0.4}) limits.Add(v);
      const ZILKBSCurve2DHandle merged =
          Ps_PCurveTag::GetMergedBSpline(tags, limits, Gk_Domain(0.0, 10.0), false);
      ASSERT_TRUE(merged);
      for (int i = 0; i <= 10; ++i) {
        const ZILKPoint2D at = merged->eval(i);
        const ZILKMILVector image = geom_test::EvalSurface(surface, at.x(), at.y());
        double t = 0.0;
        ASSERT_EQ(ZILKMILInvertCurve(curve, image, &t), zilkmil::kResultOk);
        const ZILKMILVector onEdge = geom_test::Eval(curve, t);
        EXPECT_LT(geom_test::Distance(onEdge, ZILKPoint3D(image.x, image.y, image.z)), 1e-9);
      }
      // Reversed: the merged curve starts where the edge ends.
      const ZILKPoint2D start = merged->eval(0.0);
      EXPECT_LT(start.Distance(ZILKPoint2D(uv[1].u, uv[1].v)), 1e-9);
      ++checkedEdges;
    }
  }
  EXPECT_EQ(checkedEdges, 24);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
}

// The 2D curve of a kernel pcurve entity (a coedge's or a projection's), as a pcurve tag; 0
// when the kernel cannot answer it.
int CurveOfPCurve(int pcurveEntity, int surface, ZILKMILResult* result) {
  ZILKMILPCurveDef def;
  *result = ZILKMILPCurveGetData(pcurveEntity, &def);
  if (*result != zilkmil::kResultOk) return 0;
  EXPECT_EQ(def.surface, surface);
  return def.curve_2d;
}

// Checks the image of a merged pcurve on the surface against the edge curve.
void ExpectOnCurve(const ZILKBSCurve2DHandle& merged, int surface, int curve) {
  const Gk_Domain d = merged->getDomain();
  for (int i = 0; i <= 16; ++i) {
    const ZILKPoint2D at = merged->eval(d.locate(i / 16.0));
    const ZILKMILVector image = geom_test::EvalSurface(surface, at.x(), at.y());
    double t = 0.0;
    ASSERT_EQ(ZILKMILInvertCurve(curve, image, &t), zilkmil::kResultOk);
    EXPECT_LT(
        geom_test::Distance(geom_test::Eval(curve, t), ZILKPoint3D(image.x, image.y, image.z)),
        1e-7);
  }
}

// The kernel's own pcurves of a real face, and pcurves the kernel projects from its edge curves:
// cut in two and merged, their images lie on the edge curves.
TEST_F(PCurveTag, KernelAndProjectedPCurvesOfARealFaceLieOnItsEdges) {
  int body = 0;
  ASSERT_EQ(zilkmil::ImportBrepFile(geom_test::ModelPath("cylinder_r3_h20.brep").c_str(), &body),
            zilkmil::kResultOk);
  int checked = 0;
  for (int face : geom_test::Tags(ZILKMILBodyGetFaces, body)) {
    int surface = 0;
    ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), zilkmil::kResultOk);
    for (int loop : geom_test::Tags(ZILKMILFaceGetLoops, face)) {
      for (int coedge : geom_test::Tags(ZILKMILLoopGetCoedges, loop)) {
        int edge = 0, curve = 0, pcurveEntity = 0;
        ASSERT_EQ(ZILKMILCoedgeGetEdge(coedge, &edge), zilkmil::kResultOk);
        ASSERT_EQ(ZILKMILEdgeGetCurve(edge, &curve), zilkmil::kResultOk);
        ASSERT_EQ(ZILKMILCoedgeGetCurve(coedge, &pcurveEntity), zilkmil::kResultOk);
        std::vector<int> pcurves;
        if (pcurveEntity != 0) pcurves.push_back(pcurveEntity);
        // The kernel's projection of the edge curve over its domain.
        ZILKMILDomain domain;
        ASSERT_EQ(ZILKMILGetCurveDomain(curve, &domain), zilkmil::kResultOk);
        if (domain.high - domain.low < 1e3) {
          int n = 0;
          int* projected = nullptr;
          if (ZILKMILCreatePCurveFromCurveAndSurface(curve, domain, surface, 0, 1, 1e-7, &n,
                                                     &projected) == zilkmil::kResultOk) {
            pcurves.insert(pcurves.end(), projected, projected + n);
            made_.insert(made_.end(), projected, projected + n);
            EXPECT_EQ(ZILKMILMemoryRelease(projected), zilkmil::kResultOk);
          }
        }
        for (int entity : pcurves) {
          ZILKMILResult result = zilkmil::kResultOk;
          const int tag = CurveOfPCurve(entity, surface, &result);
          ASSERT_EQ(result, zilkmil::kResultOk);
          if (Ps_PCurveTag::GetType(tag) != 3) {
            // A pcurve's 2D curve is a kernel B-spline curve; a kernel that hands out another
            // kind of entity for it cannot be read by the tag (the conventions must meet first).
            PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &body);
            FAIL() << "the kernel's 2D curve of a pcurve is not a B-spline curve entity";
          }
          const Gk_Domain d = Tag(tag)->GetDomain();
          ZILKDynamicArray<int> tags;
          tags.Add(tag);
          tags.Add(tag);
          ZILKDynamicArray<double> limits;
          for (double v : {d.low(), d.locate(0.3), d.locate(0.3), d.high()}) limits.Add(v);
          const ZILKBSCurve2DHandle merged =
              Ps_PCurveTag::GetMergedBSpline(tags, limits, Gk_Domain(0.0, 1.0), true);
          ASSERT_TRUE(merged);
          ExpectOnCurve(merged, surface, curve);
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
}

}  // namespace
