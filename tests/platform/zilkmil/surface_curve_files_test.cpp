// Native files hold the geometry real bodies carry: imported models (with 2D circles and
// ellipses running either way, unbounded 2D lines, trimmed 2D curves, cones narrowing along their
// axis) and sheets of spheres and tori come back from each file form with the same topology, the
// same volume or area and the same body-check result as before saving; an intersection curve and
// an SP-curve come back of their class, on their surfaces, evaluating the same at sampled
// parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/file_test_support.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;
using zilkmil::testing::CheckFaults;
using zilkmil::testing::ListOf;
using zilkmil::testing::MakeBox;
using zilkmil::testing::MassAmount;
using zilkmil::testing::ReadParts;
using zilkmil::testing::SaveBody;
using zilkmil::testing::SphereSheet;
using zilkmil::testing::TempFolder;
using zilkmil::testing::TorusSheet;
using zilkmil::testing::Utf16;

namespace {

using zilktest::OcctModel;

class SurfaceCurveFiles : public ZilkmilSession {
 protected:
  ZILKMILResult Save(int body, const std::string& path, int mode) {
    return SaveBody(body, path, mode);
  }
  ZILKMILResult Read(const std::string& path, int format, int* body) {
    ZILKMILResult r = kResultOk;
    const std::vector<int> parts = ReadParts(path, format, &r);
    if (parts.size() == 1) *body = parts[0];
    return r;
  }
  TempFolder folder_;
};

int Imported(const std::string& name) {
  int b = 0;
  EXPECT_EQ(ImportBrepFile(OcctModel(name).c_str(), &b), kResultOk) << name;
  return b;
}
int Bottom() {
  return Imported("Bottom.brep");
}
int Motor() {
  return Imported("Motor-c.brep");
}
int Shell1() {
  return Imported("shell1.brep");
}

struct RealBodyCase {
  const char* name;
  int (*make)();
};

}  // namespace

// A pcurve is only right with its surface and its edge's curve when all three keep their
// parametrisations: written as approximations (2D circles as rational B-splines, narrowing cones
// turned round), Bottom went from 1 check fault to 177 and Motor-c lost 0.4% of its volume.
class RealBodyFiles : public SurfaceCurveFiles,
                      public ::testing::WithParamInterface<RealBodyCase> {};

TEST_P(RealBodyFiles, ComeBackWholeFromEachForm) {
  const int body = GetParam().make();
  ASSERT_NE(body, 0);
  const size_t faces = ListOf(ZILKMILBodyGetFaces, body).size();
  const size_t edges = ListOf(ZILKMILBodyGetEdges, body).size();
  const size_t vertices = ListOf(ZILKMILBodyGetVertices, body).size();
  const size_t faults = CheckFaults(body);
  const double amount = MassAmount(body);
  for (int format : {kFormatText, kFormatBinary}) {
    SCOPED_TRACE(format);
    const std::string path = folder_.File("model" + std::to_string(format));
    ASSERT_EQ(Save(body, path, format), kResultOk);
    int read = 0;
    ASSERT_EQ(Read(path, format, &read), kResultOk);
    ASSERT_NE(read, 0);
    EXPECT_EQ(ListOf(ZILKMILBodyGetFaces, read).size(), faces);
    EXPECT_EQ(ListOf(ZILKMILBodyGetEdges, read).size(), edges);
    EXPECT_EQ(ListOf(ZILKMILBodyGetVertices, read).size(), vertices);
    // The models' own faults (Bottom has one, Motor-c many) stay what they were.
    EXPECT_EQ(CheckFaults(read), faults);
    EXPECT_NEAR(MassAmount(read), amount, std::abs(amount) * 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, RealBodyFiles,
                         ::testing::Values(RealBodyCase{"Bottom", Bottom},
                                           RealBodyCase{"MotorC", Motor},
                                           RealBodyCase{"shell1", Shell1},
                                           RealBodyCase{"SphereSheet", SphereSheet},
                                           RealBodyCase{"TorusSheet", TorusSheet}),
                         [](const ::testing::TestParamInfo<RealBodyCase>& info) {
                           return std::string(info.param.name);
                         });

// An intersection curve and an SP-curve on the edges of a box (the file does not ask topology and
// geometry to agree) come back of their class, on their surfaces, with the same points.
TEST_F(SurfaceCurveFiles, IntersectionAndSPCurvesComeBackTheSame) {
  ZILKMILSphereDef sd;
  sd.radius = 2.0;
  ZILKMILCylinderDef cd;
  cd.basis.location = {0.5, 0.0, 0.0};
  cd.radius = 1.0;
  int sphere = 0, cylinder = 0, crossing = 0;
  ASSERT_EQ(ZILKMILCreateSphere(&sd, &sphere), kResultOk);
  ASSERT_EQ(ZILKMILCreateCylinder(&cd, &cylinder), kResultOk);
  ASSERT_EQ(ZILKMILCreateIntersectionCurve(sphere, cylinder, ZILKMILVector{1.5, 0, 1.3}, &crossing),
            kResultOk);
  ZILKMILCircleDef circle;
  circle.basis.location = {0.0, 0.0, 1.0};
  circle.radius = std::sqrt(3.0);
  int latitude = 0, n = 0;
  int* sp = nullptr;
  ASSERT_EQ(ZILKMILCreateCircle(&circle, &latitude), kResultOk);
  ASSERT_EQ(ZILKMILCurveEmbedOnSurface(latitude, sphere, &n, &sp), kResultOk);
  ASSERT_EQ(n, 1);
  const int spcurve = sp[0];
  EXPECT_EQ(ZILKMILMemoryRelease(sp), kResultOk);

  const int box = MakeBox();
  const std::vector<int> edges = ListOf(ZILKMILBodyGetEdges, box);
  const int curves[2] = {crossing, spcurve};
  ASSERT_EQ(ZILKMILEdgeAttachCurves(2, edges.data(), curves), kResultOk);

  struct Expected {
    int cls;
    ZILKMILDomain domain;
    std::vector<ZILKMILVector> points;
  };
  std::vector<Expected> expected;
  for (int curve : curves) {
    Expected e;
    ASSERT_EQ(ZILKMILEntityGetClass(curve, &e.cls), kResultOk);
    ASSERT_EQ(ZILKMILGetCurveDomain(curve, &e.domain), kResultOk);
    for (int i = 0; i <= 12; ++i) {
      ZILKMILVector p[2];
      const double t = e.domain.low + (e.domain.high - e.domain.low) * i / 12;
      ASSERT_EQ(ZILKMILEvaluateCurve(curve, t, 1, p), kResultOk);
      e.points.push_back(p[0]);
      e.points.push_back(p[1]);
    }
    expected.push_back(e);
  }
  EXPECT_EQ(expected[0].cls, kClassIntersectionCurve);
  EXPECT_EQ(expected[1].cls, kClassSPCurve);

  for (int format : {kFormatText, kFormatBinary}) {
    SCOPED_TRACE(format);
    const std::string path = folder_.File("curves" + std::to_string(format));
    ASSERT_EQ(Save(box, path, format), kResultOk);
    int read = 0;
    ASSERT_EQ(Read(path, format, &read), kResultOk);
    const std::vector<int> read_edges = ListOf(ZILKMILBodyGetEdges, read);
    for (size_t k = 0; k < 2; ++k) {
      int curve = 0, cls = 0;
      ASSERT_EQ(ZILKMILEdgeGetCurve(read_edges[k], &curve), kResultOk);
      ASSERT_EQ(ZILKMILEntityGetClass(curve, &cls), kResultOk);
      EXPECT_EQ(cls, expected[k].cls);
      ZILKMILDomain d;
      ASSERT_EQ(ZILKMILGetCurveDomain(curve, &d), kResultOk);
      EXPECT_EQ(d.low, expected[k].domain.low);
      EXPECT_EQ(d.high, expected[k].domain.high);
      for (int i = 0; i <= 12; ++i) {
        ZILKMILVector p[2];
        const double t = d.low + (d.high - d.low) * i / 12;
        ASSERT_EQ(ZILKMILEvaluateCurve(curve, t, 1, p), kResultOk);
        for (int j = 0; j < 2; ++j) {
          const ZILKMILVector& q = expected[k].points[2 * i + j];
          EXPECT_NEAR(p[j].x, q.x, 1e-12) << k << " " << i;
          EXPECT_NEAR(p[j].y, q.y, 1e-12) << k << " " << i;
          EXPECT_NEAR(p[j].z, q.z, 1e-12) << k << " " << i;
        }
      }
    }
    // The intersection curve still names both its surfaces.
    int curve = 0, m = 0;
    int* surfaces = nullptr;
    ASSERT_EQ(ZILKMILEdgeGetCurve(read_edges[0], &curve), kResultOk);
    ASSERT_EQ(ZILKMILGetCurveCommonSurfs(curve, &m, &surfaces), kResultOk);
    EXPECT_EQ(m, 2);
    if (surfaces) {
      EXPECT_EQ(ZILKMILMemoryRelease(surfaces), kResultOk);
    }
  }
}
