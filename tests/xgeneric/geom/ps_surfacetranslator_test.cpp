// Analytic surface translation: every toolkit analytic surface becomes a kernel surface that holds
// the same points (moved by the transformation), whose face normal runs the toolkit surface's
// way, and whose parameters reach the toolkit surface's through the translator's map.
#include "geom/ps_surfacetranslator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "connector_fixture.h"
#include "geom_test_support.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_surface3.h"
#include "gk/gk_surfaces3.h"
#include "zilktest/numbers.h"
#include "zilktest/surface_fixtures.h"

namespace {

using zilktest::kAgreement;
using zilktest::Placed;
using zilktest::ToolkitPlane;

struct MorphCase {
  const char* name;
  ZILKMorph3D morph;
};

// One row of the table the first three tests run over. kernelClass is the class expected of the
// kernel surface, which need not be the toolkit's own kind: a torus can come out as a sphere.
struct SurfaceCase {
  const char* name;
  std::function<Gk_BaseSurface3Handle()> make;
  int kernelClass;
  Gk_Span samples;  // toolkit parameters to sample
};

// The axes are perpendicular and all of length 2, so the ellipsoid is a sphere of radius 2 about
// (1, 0, 0). (0, 2, 0) x (-2, 0, 0) = (0, 0, 4) runs along the third axis, so they are
// right-handed, only turned a quarter turn about z.
Gk_BaseSurface3Handle TurnedSphere() {
  return new Gk_EllipsoidSurface3(Gk_Ellipsoid3Def(ZILKPoint3D(1, 0, 0), ZILKPoint3D(0, 2, 0),
                                                   ZILKPoint3D(-2, 0, 0), ZILKPoint3D(0, 0, 2)));
}
// Perpendicular axes of equal length r make the ellipse a circle in the plane z = 2, away from the
// origin, so that a lost centre would show.
ZILKEllipseDef3D BaseCircle(double r) {
  return ZILKEllipseDef3D(ZILKPoint3D(0, 1, 2), ZILKPoint3D(r, 0, 0), ZILKPoint3D(0, r, 0));
}
// The two numbers after the base are the cosine and sine of the half angle; sine 0 leaves the
// radius at 1.5 all along, which is a cylinder.
Gk_BaseSurface3Handle ToolkitCylinder() {
  return new Gk_ConeSurface3(Gk_Cone3Def(BaseCircle(1.5), 1.0, 0.0));
}
// Sine 0.5 is a half angle of 30 degrees, and the cosine is sqrt(0.75) because 0.75 + 0.25 = 1.
Gk_BaseSurface3Handle Cone() {
  return new Gk_ConeSurface3(Gk_Cone3Def(BaseCircle(1.5), std::sqrt(0.75), 0.5));
}
Gk_BaseSurface3Handle Torus() {
  return new Gk_TorusSurface3(
      Gk_Torus3Def(ZILKPoint3D(0, 0, 1), ZILKPoint3D(0, 1, 0), ZILKPoint3D(5, 0, 0), 1.0, true));
}
// With a major radius of 5e-12 the tube circle of radius 1 turns about its own diameter, so the
// surface is a unit sphere to within 5e-12.
Gk_BaseSurface3Handle TorusOfNoMajorRadius() {
  return new Gk_TorusSurface3(Gk_Torus3Def(ZILKPoint3D(0, 0, 1), ZILKPoint3D(0, 1, 0),
                                           ZILKPoint3D(5e-12, 0, 0), 1.0, true));
}
// A torus of type 1: the kernel's torus of major radius -5.
Gk_BaseSurface3Handle NegativeTorus() {
  return new Gk_TorusSurface3(
      Gk_Torus3Def(ZILKPoint3D(0, 0, 1), ZILKPoint3D(0, 1, 0), ZILKPoint3D(5, 0, 0), 1.0, false));
}
// A sphere given left-handed axes: it turns the other way round a3.
Gk_BaseSurface3Handle LeftHandedSphere() {
  // (2, 0, 0) x (0, -2, 0) = (0, 0, -4), which runs against the third axis (0, 0, 2).
  return new Gk_EllipsoidSurface3(Gk_Ellipsoid3Def(ZILKPoint3D(1, 0, 0), ZILKPoint3D(2, 0, 0),
                                                   ZILKPoint3D(0, -2, 0), ZILKPoint3D(0, 0, 2)));
}
// A cone whose slant runs at 2.5 length units per unit of v.
Gk_BaseSurface3Handle SteepCone() {
  return new Gk_ConeSurface3(Gk_Cone3Def(BaseCircle(1.5), 0.6, 0.8, 2.5));
}

// The ends stay inside 0 to 2 pi and -pi/2 to pi/2, which keeps samples off the seam, where two
// values of u share a point, and off the poles, where u is undetermined.
const Gk_Span kTurn(Gk_Domain(0.1, 6.1), Gk_Domain(-1.4, 1.4));
// For a torus both parameters are angles and both close up, so both ranges stop short of a full
// turn.
const Gk_Span kTurnAndTurn(Gk_Domain(0.1, 6.1), Gk_Domain(0.2, 6.0));
const Gk_Span kPatch(Gk_Domain(-2.0, 3.0), Gk_Domain(-1.0, 4.0));
const Gk_Span kTurnAndLength(Gk_Domain(0.1, 6.1), Gk_Domain(0.5, 4.0));

// A row added here goes through the point and normal test, the map test and the read-back test.
// The span must suit the toolkit surface's own parameters, not the kernel's.
const SurfaceCase kSurfaces[] = {
    {"plane", ToolkitPlane, zilkmil::kClassPlane, kPatch},
    {"sphere", TurnedSphere, zilkmil::kClassSphere, kTurn},
    {"cylinder", ToolkitCylinder, zilkmil::kClassCylinder, kTurnAndLength},
    {"cone", Cone, zilkmil::kClassCone, kTurnAndLength},
    {"torus", Torus, zilkmil::kClassTorus, kTurnAndTurn},
    {"torus of no major radius", TorusOfNoMajorRadius, zilkmil::kClassSphere, kTurn},
    {"torus of negative major radius", NegativeTorus, zilkmil::kClassTorus, kTurnAndTurn},
    {"left-handed sphere", LeftHandedSphere, zilkmil::kClassSphere, kTurn},
    {"steep cone", SteepCone, zilkmil::kClassCone, kTurnAndLength},
};

// Owns the kernel surfaces a test makes. Each deletion is expected to succeed, so a tag belongs in
// made_ once, and a translator's 0 for no surface must stay out of it.
class SurfaceTranslator : public ConnectorSession {
 protected:
  void TearDown() override {
    for (int tag : made_) EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
    ConnectorSession::TearDown();
  }
  std::vector<int> made_;
};

// Gives the normal of the surface itself; callers flip it by the translator's sense to get the
// face's normal. The check is an EXPECT because a fatal assertion cannot be used in a function
// that returns a value.
ZILKPoint3D KernelNormal(int surface, const ZILKMILUVPoint& uv) {
  ZILKMILVector point, normal;
  EXPECT_EQ(ZILKMILSurfaceEvalWithNormal(surface, uv, 0, 0, 0, &point, &normal),
            zilkmil::kResultOk);
  return ZILKPoint3D(normal.x, normal.y, normal.z);
}

TEST_F(SurfaceTranslator, AnalyticSurfacesHoldTheToolkitPointsWithTheToolkitNormal) {
  const MorphCase morphs[] = {{"identity", ZILKMorph3D()}, {"placed at scale 1000", Placed()}};
  for (const SurfaceCase& c : kSurfaces) {
    for (const MorphCase& m : morphs) {
      for (bool sense : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + ", " + m.name + (sense ? ", sense" : ", reversed"));
        // Sense false turns the toolkit normal over while the points stay, so the translator has
        // to carry the difference in getSense.
        const Gk_Surface3Handle toolkit = Gk_Surface3::Create(c.make(), sense);
        ASSERT_TRUE(toolkit);
        Ps_SurfaceTranslator translator(m.morph);
        // The traversal hands the surface's definition to the translator, which builds the kernel
        // surface then; the surface, sense and map are read only afterwards.
        toolkit->traverse(&translator);
        const int surface = translator.GetSurface();
        ASSERT_NE(surface, 0);
        made_.push_back(surface);
        int cls = 0;
        ASSERT_EQ(ZILKMILEntityGetClass(surface, &cls), zilkmil::kResultOk);
        EXPECT_EQ(cls, c.kernelClass);
        for (int i = 0; i <= 6; ++i) {
          for (int j = 0; j <= 6; ++j) {
            // Seven steps each way, ends included: over 0.1 to 6.1 u takes 0.1, 1.1 and so on up
            // to 6.1.
            const ZILKPoint2D uv(c.samples.uDomain().locate(i / 6.0),
                                 c.samples.vDomain().locate(j / 6.0));
            // The kernel surface lies in the transformed space, so the toolkit point is moved
            // there before it is compared.
            const ZILKPoint3D p = m.morph.applyToPoint(toolkit->eval(uv));
            ZILKMILUVPoint kernelUV;
            // Inversion finds the kernel parameters from the point alone, so this test judges the
            // geometry without leaning on the translator's map, which has its own test below.
            ASSERT_EQ(
                ZILKMILInvertOnSurface(surface, ZILKMILVector{p.x(), p.y(), p.z()}, &kernelUV),
                zilkmil::kResultOk);
            const ZILKMILVector q = geom_test::EvalSurface(surface, kernelUV.u, kernelUV.v);
            // The allowance grows with the scale, since at scale 1000 the lengths, and their
            // rounding, are a thousand times larger.
            EXPECT_LT(geom_test::Distance(q, p), kAgreement * m.morph.scaleFactor());
            // The face made with the translator's sense faces the toolkit surface's way.
            ZILKPoint3D faceNormal = KernelNormal(surface, kernelUV);
            if (!translator.getSense()) faceNormal = -faceNormal;
            // The transformation scales the normal as well, so it is brought back to unit length.
            // Between unit vectors the distance is near the angle for small errors and 2 for
            // opposite normals, so a wrong sense cannot pass.
            ZILKPoint3D toolkitNormal = m.morph.applyToVector(toolkit->normal(uv));
            toolkitNormal.Normalize();
            EXPECT_LT(faceNormal.Distance(toolkitNormal), 1e-9);
          }
        }
      }
    }
  }
}

// With the identity transformation the kernel surface at (u, v) is the toolkit surface at the
// translator's map of (u, v).
TEST_F(SurfaceTranslator, TheMapTakesKernelParametersToToolkitParameters) {
  for (const SurfaceCase& c : kSurfaces) {
    SCOPED_TRACE(c.name);
    const Gk_Surface3Handle toolkit = Gk_Surface3::Create(c.make(), true);
    Ps_SurfaceTranslator translator{ZILKMorph3D()};
    toolkit->traverse(&translator);
    const int surface = translator.GetSurface();
    ASSERT_NE(surface, 0);
    made_.push_back(surface);
    // getMap runs from kernel to toolkit parameters, while the samples are toolkit parameters, so
    // the inverse is needed.
    const Gk_BiLinMap toKernel = translator.getMap().inverse();
    for (int i = 0; i <= 4; ++i) {
      for (int j = 0; j <= 4; ++j) {
        const ZILKPoint2D uv(c.samples.uDomain().locate(i / 4.0),
                             c.samples.vDomain().locate(j / 4.0));
        const ZILKPoint2D kernelUV = toKernel.apply(uv);
        // Evaluated straight at the mapped parameters with no inversion, so a wrong coefficient,
        // offset or swapped direction in the map shows up as a distance.
        const ZILKMILVector q = geom_test::EvalSurface(surface, kernelUV.x(), kernelUV.y());
        EXPECT_LT(geom_test::Distance(q, toolkit->eval(uv)), kAgreement);
      }
    }
  }
}

// The kernel surface read back as a toolkit surface holds the toolkit surface's points, and
// translated once more with the face's sense it makes a kernel surface of the same points facing
// the same way (cones and cylinders too: their definitions come with a map that says their own
// normal runs against the kernel surface's).
TEST_F(SurfaceTranslator, KernelSurfacesReadBackAndTranslateAgain) {
  for (const SurfaceCase& c : kSurfaces) {
    SCOPED_TRACE(c.name);
    const Gk_Surface3Handle toolkit = Gk_Surface3::Create(c.make(), true);
    Ps_SurfaceTranslator translator{ZILKMorph3D()};
    toolkit->traverse(&translator);
    ASSERT_NE(translator.GetSurface(), 0);
    made_.push_back(translator.GetSurface());
    const Gk_BaseSurface3Handle back = translator.GetBaseSurface();
    ASSERT_TRUE(back);
    Ps_SurfaceTranslator again{ZILKMorph3D()};
    // The sense must be set before the traversal, because translating a definition toggles the
    // sense it finds rather than setting it afresh.
    again.SetSense(translator.getSense());
    back->traverse(&again);
    ASSERT_NE(again.GetSurface(), 0);
    made_.push_back(again.GetSurface());
    const Gk_BiLinMap toKernel = translator.getMap().inverse();
    for (int i = 0; i <= 4; ++i) {
      for (int j = 0; j <= 4; ++j) {
        const ZILKPoint2D uv(c.samples.uDomain().locate(i / 4.0),
                             c.samples.vDomain().locate(j / 4.0));
        const ZILKPoint2D kernelUV = toKernel.apply(uv);
        const ZILKPoint3D p = toolkit->eval(uv);
        // The surface read back is evaluated at kernel parameters: it has the kernel surface's
        // parametrisation, not that of the toolkit surface it began as.
        EXPECT_LT(back->eval(kernelUV).Distance(p), kAgreement);
        ZILKMILUVPoint againUV;
        // The second kernel surface may be parametrised differently from the first, so its
        // parameters are found from the point.
        ASSERT_EQ(ZILKMILInvertOnSurface(again.GetSurface(), ZILKMILVector{p.x(), p.y(), p.z()},
                                         &againUV),
                  zilkmil::kResultOk);
        EXPECT_LT(geom_test::Distance(
                      geom_test::EvalSurface(again.GetSurface(), againUV.u, againUV.v), p),
                  kAgreement);
        // Each kernel normal is signed by the sense of its own translator. The two senses may
        // differ as long as the resulting face normals agree.
        ZILKPoint3D firstFace =
            KernelNormal(translator.GetSurface(), ZILKMILUVPoint{kernelUV.x(), kernelUV.y()});
        if (!translator.getSense()) firstFace = -firstFace;
        ZILKPoint3D secondFace = KernelNormal(again.GetSurface(), againUV);
        if (!again.getSense()) secondFace = -secondFace;
        EXPECT_LT(firstFace.Distance(secondFace), 1e-9);
      }
    }
  }
}

// The kernel plane is measured in lengths, so each coefficient is 1 / (axis length x scale). The
// expected values answer to axes of length 2 and 3: at scale 1000, u gives 1 / 2000 = 0.0005 and v
// gives 1 / 3000.
TEST_F(SurfaceTranslator, PlaneMapFollowsTheAxisLengthsAndTheScale) {
  struct Case {
    double scale;
    double u, v;
  } cases[] = {{1.0, 0.5, 1.0 / 3.0}, {1000.0, 0.0005, 1.0 / 3000.0}};
  for (const Case& c : cases) {
    Ps_SurfaceTranslator translator{ZILKMorph3D(c.scale)};
    ToolkitPlane()->traverse(&translator);
    ASSERT_NE(translator.GetSurface(), 0);
    made_.push_back(translator.GetSurface());
    EXPECT_NEAR(translator.getMap().uMap().coefficient(0), c.u, 1e-15);
    EXPECT_NEAR(translator.getMap().vMap().coefficient(1), c.v, 1e-15);
    // No share of v may enter u, and this is expected to be exactly zero.
    EXPECT_EQ(translator.getMap().uMap().coefficient(1), 0.0);
  }
}

TEST_F(SurfaceTranslator, APlaneWithAnAxisOfNoLengthIsReportedAndLeavesTheMap) {
  Ps_SurfaceTranslator translator{ZILKMorph3D()};
  // The count is compared with its value beforehand, so reports made earlier do not matter.
  const long before = Gk_ErrMgr::assertionCount();
  Gk_PlaneSurface3(Gk_Plane3Def(ZILKPoint3D(), ZILKPoint3D(1, 0, 0), ZILKPoint3D()))
      .traverse(&translator);
  EXPECT_EQ(translator.GetSurface(), 0);
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), before + 1);
  EXPECT_TRUE(translator.getMap().isIdentity());
}

// The axes are perpendicular but 3, 2 and 1 long. The refusal shows as surface 0 and exactly one
// report, so there is no tag to record.
TEST_F(SurfaceTranslator, AnEllipsoidIsNeverMadeASphere) {
  const Gk_BaseSurface3Handle ellipsoid(new Gk_EllipsoidSurface3(Gk_Ellipsoid3Def(
      ZILKPoint3D(), ZILKPoint3D(3, 0, 0), ZILKPoint3D(0, 2, 0), ZILKPoint3D(0, 0, 1))));
  Ps_SurfaceTranslator translator{ZILKMorph3D()};
  const long before = Gk_ErrMgr::assertionCount();
  ellipsoid->traverse(&translator);
  EXPECT_EQ(translator.GetSurface(), 0);
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), before + 1);
}

TEST_F(SurfaceTranslator, ConeChecksAreReportedAndTheWorkGoesOn) {
  // A flat cone (sine 1) is reported; the kernel then refuses a half angle of 90 degrees.
  Ps_SurfaceTranslator translator{ZILKMorph3D()};
  const long before = Gk_ErrMgr::assertionCount();
  Gk_ConeSurface3(Gk_Cone3Def(BaseCircle(1.0), 0.0, 1.0)).traverse(&translator);
  // At least one report is asked for, since the kernel's refusal may add its own to that of the
  // cone check.
  EXPECT_GE(Gk_ErrMgr::assertionCount(), before + 1);
  if (translator.GetSurface() != 0) made_.push_back(translator.GetSurface());
}

// The sense is state that carries over between callbacks on one translator: it starts true, and
// each definition that runs against the map flips it, so two in a row bring it back to true.
TEST_F(SurfaceTranslator, TheSenseTogglesWhenTheDefinitionRunsAgainstTheMap) {
  Ps_SurfaceTranslator translator{ZILKMorph3D()};
  const Gk_TorusSurface3 torus(
      Gk_Torus3Def(ZILKPoint3D(0, 0, 1), ZILKPoint3D(0, 1, 0), ZILKPoint3D(5, 0, 0), 1.0, true));
  EXPECT_TRUE(translator.getSense());
  translator.doCallback(torus.getDef(), false);
  made_.push_back(translator.GetSurface());
  EXPECT_FALSE(translator.getSense());
  translator.doCallback(torus.getDef(), false);
  made_.push_back(translator.GetSurface());
  EXPECT_TRUE(translator.getSense());
  // A map that turns the parameter plane over, with forward true, toggles it too.
  translator.setMap(Gk_BiLinMap(Gk_LinMapExt(0.0, 1.0, 0.0), Gk_LinMapExt(1.0, 0.0, 0.0)));
  translator.doCallback(torus.getDef(), true);
  made_.push_back(translator.GetSurface());
  EXPECT_FALSE(translator.getSense());
}

// A torus of type 1 whose tube reaches its axis has no kernel form: the kernel refuses it and the
// refusal is reported.
TEST_F(SurfaceTranslator, ATorusOfNegativeMajorRadiusCrossingItsAxisIsRefused) {
  // The major radius is 1 and the tube radius 2, so the tube passes the axis; the torus of type 1
  // in the table, with 5 and 1, stays clear of it and is accepted.
  Ps_SurfaceTranslator translator{ZILKMorph3D()};
  const long before = Gk_ErrMgr::assertionCount();
  Gk_TorusSurface3(
      Gk_Torus3Def(ZILKPoint3D(0, 0, 1), ZILKPoint3D(0, 1, 0), ZILKPoint3D(1, 0, 0), 2.0, false))
      .traverse(&translator);
  EXPECT_EQ(translator.GetSurface(), 0);
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), before + 1);
}

}  // namespace
