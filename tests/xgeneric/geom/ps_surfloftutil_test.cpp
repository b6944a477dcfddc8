// Surfaces lofted again through their iso-curves and re-created from their nets: the curve sets
// keep away from the point, the loft in either direction answers what the loft did, and the
// surfaces made from real B-spline faces take the faces' places under a milestone, leaving
// valid bodies of the same area (within the loft's deviation for a loft).
#include "geom/ps_surfloftutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_surfacetag.h"
#include "geom/ps_surfacetranslator.h"
#include "geom/ps_surfrecreateutil.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "tplgy/testbodycreator.h"
#include "tplgy/topology_fixture.h"
#include "tplgy/trimsheets.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/surface_fixtures.h"

namespace {

// A wavy bicubic patch over [0, 1] x [0, 1].
int RecWavySurface() {
  ZILKPolygonNetWeight3D net(5, 4);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j)
      net.at(i, j) = ZILKWeightPoint3D(ZILKPoint3D(i, j, 0.3 * std::sin(i + 2.0 * j)), 1.0, true);
  return Ps_SurfaceTranslator::CreateSplineSurface(
      ZILKBSplineNetDef3D(zilktest::Clamped(3, 2), zilktest::Clamped(3, 1), net, false, false),
      ZILKMorph3D());
}

ZILKMILVector RecAt(int surface, double u, double v) {
  ZILKMILVector p{};
  EXPECT_EQ(ZILKMILEvaluateSurface(surface, ZILKMILUVPoint{u, v}, 0, 0, 0, &p), zilkmil::kResultOk);
  return p;
}

double RecDistance(const ZILKMILVector& a, const ZILKMILVector& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

using SurfLoftCurves = ConnectorSession;

TEST_F(SurfLoftCurves, CurvesNearThePointAreLeftOut) {
  const int surface = RecWavySurface();
  ASSERT_NE(surface, 0);
  // Count 20 over u in [0, 1], the point at u 0.52: 0.45, 0.5, 0.55 and 0.6 go, 17 stay.
  Ps_SurfLoftUtil loft(surface, RecAt(surface, 0.52, 0.5), 20, false);
  loft.MakeUIsoCurves(ZILKMILUVPoint{0.52, 0.5});
  EXPECT_EQ(loft.GetCurves().Count(), 17);
  // Ten steps across the span whatever the count was: eleven more.
  loft.MakeTenUIsoCurves();
  EXPECT_EQ(loft.GetCurves().Count(), 28);
}

TEST_F(SurfLoftCurves, LoftAnswersWhatTheLoftDid) {
  const int surface = RecWavySurface();
  ASSERT_NE(surface, 0);
  const struct {
    const char* name;
    bool inU;
    int count;
    double u, v;  // where the point lies on the surface, or off it (u < 0)
    bool lofted;
  } cases[] = {
      // One step: both curves lie within two steps of the point, none is left to loft.
      {"u, every curve near the point", true, 1, 0.5, 0.5, false},
      {"v, every curve near the point", false, 1, 0.5, 0.5, false},
      {"u, around the point", true, 10, 0.5, 0.5, true},
      {"v, around the point", false, 10, 0.5, 0.5, true},
      // A point off the surface: the checked curves of every step.
      {"u, point off the surface", true, 1, -1.0, 0.0, true},
      {"v, point off the surface", false, 1, -1.0, 0.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ZILKMILVector point =
        c.u < 0 ? ZILKMILVector{50.0, 50.0, 50.0} : RecAt(surface, c.u, c.v);
    Ps_SurfLoftUtil loft(surface, point, c.count, false);
    const bool answer = c.inU ? loft.LoftUIsoCurves() : loft.LoftVIsoCurves();
    EXPECT_EQ(answer, c.lofted);
    EXPECT_EQ(loft.GetLoftedSurface() != 0, c.lofted);
    if (c.u < 0) {
      EXPECT_EQ(loft.GetCurves().Count(), c.count + 1);
    }
  }
  Gk_ErrMgr::resetCounters();
}

// Real B-spline faces: every B-spline face of the model, its surface replaced by what the
// maker made, attached under a milestone.
class SurfRebuildOnFaces : public TopologySession {
 protected:
  struct Face {
    int body, face, surface;
  };
  std::vector<Face> BSplineFaces(const char* model, size_t most) {
    std::vector<Face> out;
    const int body = Import(std::string(ZILK_OCCT_DATA_DIR "/") + model);
    for (int f : List(ZILKMILBodyGetFaces, body)) {
      int surface = 0;
      ZILKMILLogical sense = 1;
      EXPECT_EQ(ZILKMILFaceGetOrientedSurface(f, &surface, &sense), zilkmil::kResultOk);
      int surfaceClass = 0;
      EXPECT_EQ(ZILKMILEntityGetClass(surface, &surfaceClass), zilkmil::kResultOk);
      if (surfaceClass == zilkmil::kClassBSplineSurface && out.size() < most)
        out.push_back(Face{body, f, surface});
    }
    return out;
  }
  // Attaches under a milestone; the result of the attach.
  static ZILKMILResult AttachBracketed(int face, int surface) {
    ZILKMILResult attached = zilkmil::kResultFailure;
    Ps_RollbackBracket bracket;
    bracket.RunLocked([&] {
      attached = Ps_TrimmingUtil::AttachFaceSurface(face, surface, true, false);
      if (attached != zilkmil::kResultOk && attached != zilkmil::kResultAcceptedWithChecksOff)
        Ps_Rollback::GetErrorStatus() = true;
    });
    return attached;
  }
  // The largest distance of the new surface from the old one at a grid over its span: at each
  // point the nearer of the old surface's point found by inversion and its point of the same
  // parameters (a loft that keeps the parametrisation is measured even where inversion strays).
  static double Deviation(int made, int old) {
    ZILKMILSpan s{};
    EXPECT_EQ(ZILKMILSurfaceGetSpan(made, &s), zilkmil::kResultOk);
    double worst = 0.0;
    for (int i = 0; i <= 8; ++i)
      for (int j = 0; j <= 8; ++j) {
        const ZILKMILUVPoint at{s.u_low + i * (s.u_high - s.u_low) / 8,
                                s.v_low + j * (s.v_high - s.v_low) / 8};
        const ZILKMILVector p = RecAt(made, at.u, at.v);
        ZILKMILUVPoint uv{};
        EXPECT_EQ(ZILKMILInvertOnSurface(old, p, &uv), zilkmil::kResultOk);
        worst = std::max(worst, std::min(RecDistance(p, RecAt(old, uv.u, uv.v)),
                                         RecDistance(p, RecAt(old, at.u, at.v))));
      }
    return worst;
  }
};

// Pole mode, then G1 mode on the same faces: every re-created surface takes its face's place and
// the face keeps its area; the body is checked once at the end, a check of Bottom.brep being
// dear. A suite of its own: the sanitized build leaves the whole-model sweeps to the plain build.
class RecreateRealModels : public SurfRebuildOnFaces {};
TEST_F(RecreateRealModels, RecreatedSurfacesKeepTheFaces) {
  for (const char* model : {"shell1.brep", "Bottom.brep"}) {
    const std::vector<Face> faces = BSplineFaces(model, 3);
    ASSERT_FALSE(faces.empty()) << model;
    const int faultsBefore = testbody::CheckFaults(faces[0].body);
    for (const bool g1 : {false, true}) {
      for (const Face& f : faces) {
        SCOPED_TRACE(std::string(model) + (g1 ? " G1" : " poles") + " face " +
                     std::to_string(f.face));
        const double area = testbody::Amount(f.face);
        int surface = 0;
        ZILKMILLogical sense = 1;
        ASSERT_EQ(ZILKMILFaceGetOrientedSurface(f.face, &surface, &sense), zilkmil::kResultOk);
        const Ps_SurfRecreateUtil recreate(Ps_TagPointer<Ps_SurfaceTag>(surface), !g1, g1);
        ASSERT_NE(recreate.GetSurface(), 0);
        const ZILKMILResult attached = AttachBracketed(f.face, recreate.GetSurface());
        ASSERT_TRUE(attached == zilkmil::kResultOk ||
                    attached == zilkmil::kResultAcceptedWithChecksOff)
            << attached;
        EXPECT_NEAR(testbody::Amount(f.face), area, area * 1e-6);
      }
    }
    EXPECT_LE(testbody::CheckFaults(faces[0].body), faultsBefore) << model;
  }
}

TEST_F(SurfRebuildOnFaces, NeitherFlagMakesNothing) {
  const std::vector<Face> faces = BSplineFaces("shell1.brep", 1);
  ASSERT_FALSE(faces.empty());
  EXPECT_EQ(Ps_SurfRecreateUtil(Ps_TagPointer<Ps_SurfaceTag>(faces[0].surface), false, false)
                .GetSurface(),
            0);
}

// Lofts taken the way the healer takes them (twenty steps, each direction), attached under a
// milestone judged by the attach and the body check. The loft passes through its iso-curves at
// their own parameters, so it lies on the face's surface (to rounding where the surface is at
// most cubic across the curves, to the interpolation's error elsewhere): the face's exact edges
// stay on it, the body stays valid and the face keeps its area. Bottom.brep's check is dear: one
// face there, one way; the patch made in code both ways. A suite of its own, left to the plain
// build like the other whole-model suites (the loft itself is checked under the sanitizers in the
// kernel's tests).
class LoftRealModels : public SurfRebuildOnFaces {
 protected:
  // Lofts the face's surface in one direction and attaches the loft under a milestone; true when
  // the loft stayed. The deviation of the loft from the old surface goes to `deviation`.
  bool LoftAndAttach(int body, int face, bool inU, double& deviation) {
    int surface = 0;
    ZILKMILLogical sense = 1;
    EXPECT_EQ(ZILKMILFaceGetOrientedSurface(face, &surface, &sense), zilkmil::kResultOk);
    Ps_SurfLoftUtil loft(surface, ZILKMILVector{1e4, 1e4, 1e4}, 20, false);
    EXPECT_TRUE(inU ? loft.LoftUIsoCurves() : loft.LoftVIsoCurves());
    if (loft.GetLoftedSurface() == 0) return false;
    deviation = Deviation(loft.GetLoftedSurface(), surface);
    const std::string before = zilkmil::test::DumpPartition(partition_);
    ZILKMILResult attached = zilkmil::kResultFailure;
    Ps_RollbackBracket bracket;
    bracket.RunLocked([&] {
      attached = Ps_TrimmingUtil::AttachFaceSurface(face, loft.GetLoftedSurface(), true, false);
      if ((attached != zilkmil::kResultOk && attached != zilkmil::kResultAcceptedWithChecksOff) ||
          testbody::CheckFaults(body) != 0)
        Ps_Rollback::GetErrorStatus() = true;
    });
    const bool failed = bracket.Failed();
    bracket.Close();
    if (failed) {
      EXPECT_EQ(zilkmil::test::DumpPartition(partition_), before);
    }
    return !failed;
  }
};

TEST_F(LoftRealModels, LoftedSurfacesStayOnTheirFaces) {
  const struct {
    const char* model;
    size_t faces;
    bool inU;          // u iso-curves, then v iso-curves through the loft; else v only
    double deviation;  // the most the loft may lie off the face's surface
  } models[] = {
      {"shell1.brep", 2, true, 1e-9},  // bicubic: the loft gives the surface back
      // Rational, of degree 6 along u: about 1e-7 between the v curves. Lofting its u curves
      // gives the surface back (quadratic across them); a check of this body takes seconds.
      {"Bottom.brep", 1, false, 1e-6},
  };
  for (const auto& m : models) {
    const std::vector<Face> faces = BSplineFaces(m.model, m.faces);
    ASSERT_EQ(faces.size(), m.faces) << m.model;
    for (const Face& f : faces)
      for (const bool inU : {true, false}) {
        if (inU && !m.inU) continue;
        SCOPED_TRACE(std::string(m.model) + " face " + std::to_string(f.face) +
                     (inU ? " in u" : " in v"));
        const double area = testbody::Amount(f.face);
        double deviation = 1.0;
        EXPECT_TRUE(LoftAndAttach(f.body, f.face, inU, deviation));
        EXPECT_LT(deviation, m.deviation);
        EXPECT_NEAR(testbody::Amount(f.face), area, area * 1e-6);
      }
  }
  const int sheet = trimsheet::Make(trimsheet::Kind::kBSpline);
  ASSERT_NE(sheet, 0);
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, sheet);
  ASSERT_EQ(faces.size(), 1u);
  for (const bool inU : {true, false}) {
    SCOPED_TRACE(inU ? "patch in u" : "patch in v");
    const double area = testbody::Amount(faces[0]);
    double deviation = 1.0;
    EXPECT_TRUE(LoftAndAttach(sheet, faces[0], inU, deviation));
    EXPECT_LT(deviation, 1e-9);
    EXPECT_NEAR(testbody::Amount(faces[0]), area, area * 1e-6);
  }
}

// A loft put on a face it was not made from leaves the face's edges far off it: the check finds
// faults and the milestone gives the body back exactly as it was.
TEST_F(LoftRealModels, AForeignLoftIsUndone) {
  const std::vector<Face> faces = BSplineFaces("shell1.brep", 2);
  ASSERT_EQ(faces.size(), 2u);
  Ps_SurfLoftUtil loft(faces[1].surface, ZILKMILVector{1e4, 1e4, 1e4}, 20, false);
  ASSERT_TRUE(loft.LoftUIsoCurves());
  const double area = testbody::Amount(faces[0].face);
  const std::string before = zilkmil::test::DumpPartition(partition_);
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    const ZILKMILResult attached =
        Ps_TrimmingUtil::AttachFaceSurface(faces[0].face, loft.GetLoftedSurface(), true, false);
    if ((attached != zilkmil::kResultOk && attached != zilkmil::kResultAcceptedWithChecksOff) ||
        testbody::CheckFaults(faces[0].body) != 0)
      Ps_Rollback::GetErrorStatus() = true;
  });
  EXPECT_TRUE(bracket.Failed());
  bracket.Close();
  EXPECT_EQ(zilkmil::test::DumpPartition(partition_), before);
  EXPECT_EQ(testbody::CheckFaults(faces[0].body), 0);
  EXPECT_NEAR(testbody::Amount(faces[0].face), area, area * 1e-12);
}

}  // namespace
