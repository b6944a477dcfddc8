// Simplifying a body's geometry: B-spline faces and edges that are planes, cylinders, lines and
// circles become those, the body staying the same shape (check clean, volume and face areas held,
// tags kept), and a milestone goto brings the B-splines back.
#include <algorithm>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/model_checks.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;
using zilkmil::testing::Amount;
using zilkmil::testing::FaultCount;
using zilkmil::testing::ModelFile;

namespace {

class GeometrySimplify : public ZilkmilSession {
 protected:
  int Import(const std::string& name) {
    int body = 0;
    EXPECT_EQ(ImportBrepFile(ModelFile(name).c_str(), &body), kResultOk) << name;
    return body;
  }
  static int ClassOf(int tag) {
    int c = 0;
    EXPECT_EQ(ZILKMILEntityGetClass(tag, &c), kResultOk);
    return c;
  }
  // Classes of the body's surfaces and curves, face order then edge order.
  std::vector<int> GeometryClasses(int body) {
    std::vector<int> out;
    for (int f : TagList(ZILKMILBodyGetFaces, body))
      out.push_back(ClassOf(OneTag(ZILKMILFaceGetSurface, f)));
    for (int e : TagList(ZILKMILBodyGetEdges, body))
      out.push_back(ClassOf(OneTag(ZILKMILEdgeGetCurve, e)));
    return out;
  }
};

struct SimplifyCase {
  const char* file;
  int faces;
  int edges;
  std::vector<int> surface_classes;  // what the faces' surfaces may become
  int faults_before;
  int cylinders;  // faces that must come back on a cylinder
};

// Every face and edge of a B-spline box, half cylinder and whole cylinder (its round face closed
// on a seam) gets its analytic geometry back.
TEST_F(GeometrySimplify, BSplineBodiesBecomeAnalyticWithShapeAndTagsKept) {
  const SimplifyCase cases[] = {
      {"box10_nurbs.brep", 6, 12, {kClassPlane}, 0, 0},
      {"half_cylinder_r3_h20_nurbs.brep", 5, 9, {kClassPlane, kClassCylinder}, 3, 1},
      {"cylinder_r3_h20_nurbs.brep", 3, 3, {kClassPlane, kClassCylinder}, 3, 1},
  };
  for (const SimplifyCase& c : cases) {
    for (ZILKMILLogical local : {ZILKMILLogical{1}, ZILKMILLogical{0}}) {
      SCOPED_TRACE(std::string(c.file) + (local ? " local" : " whole"));
      const int body = Import(c.file);
      ASSERT_NE(body, 0);
      // The rational arcs of the cylinder's B-splines check as tangent breaks at their knots; their
      // circles and the cylinder do not.
      EXPECT_LE(FaultCount(body), c.faults_before);
      const double volume = Amount(body);
      const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, body);
      std::vector<double> areas;
      for (int f : faces) areas.push_back(Amount(f));
      const std::vector<int> edges = TagList(ZILKMILBodyGetEdges, body);
      ASSERT_EQ(static_cast<int>(faces.size()), c.faces);
      ASSERT_EQ(static_cast<int>(edges.size()), c.edges);
      for (int cls : GeometryClasses(body))
        EXPECT_TRUE(cls == kClassBSplineSurface || cls == kClassBSplineCurve);
      int milestone = 0;
      ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
      const std::string before = test::DumpPartition(partition_);

      int n = -1;
      int* replaced = nullptr;
      ASSERT_EQ(ZILKMILBodySimplifyGeometry(body, local, &n, &replaced), kResultOk);
      EXPECT_EQ(n, static_cast<int>(faces.size() + edges.size()))
          << "every surface and curve replaced";
      for (int i = 0; i < n; ++i) {
        const int cls = ClassOf(replaced[i]);
        EXPECT_TRUE(cls == kClassPlane || cls == kClassCylinder || cls == kClassLine ||
                    cls == kClassCircle)
            << cls;
      }
      if (replaced) {
        EXPECT_EQ(ZILKMILMemoryRelease(replaced), kResultOk);
      }
      EXPECT_EQ(TagList(ZILKMILBodyGetFaces, body), faces) << "faces keep their tags";
      EXPECT_EQ(TagList(ZILKMILBodyGetEdges, body), edges) << "edges keep their tags";
      int cylinders = 0;
      for (int f : faces) {
        const int cls = ClassOf(OneTag(ZILKMILFaceGetSurface, f));
        cylinders += cls == kClassCylinder;
        EXPECT_NE(std::find(c.surface_classes.begin(), c.surface_classes.end(), cls),
                  c.surface_classes.end())
            << cls;
      }
      EXPECT_EQ(cylinders, c.cylinders);
      EXPECT_EQ(FaultCount(body), 0);
      // Within what the mass properties of the rational B-splines are measured to.
      EXPECT_NEAR(Amount(body), volume, volume * 1e-5);
      for (size_t i = 0; i < faces.size(); ++i)
        EXPECT_NEAR(Amount(faces[i]), areas[i], areas[i] * 1e-5) << "face " << i;

      // Simplified once, nothing is left to replace; the list is optional.
      n = -1;
      EXPECT_EQ(ZILKMILBodySimplifyGeometry(body, local, &n, nullptr), kResultOk);
      EXPECT_EQ(n, 0);

      zilkmil::testing::GotoMilestone(milestone);
      EXPECT_EQ(test::DumpPartition(partition_), before) << "the goto restores the B-splines";
    }
  }
}

// Analytic bodies have nothing to replace; bad tags and a missing count are refused.
TEST_F(GeometrySimplify, NothingToReplaceAndBadArguments) {
  const int box = Import("box10.brep");
  const std::string before = test::DumpPartition(partition_);
  int n = -1;
  EXPECT_EQ(ZILKMILBodySimplifyGeometry(box, 1, &n, nullptr), kResultOk);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(test::DumpPartition(partition_), before);
  n = -1;
  const int face = TagList(ZILKMILBodyGetFaces, box)[0];
  EXPECT_EQ(ZILKMILBodySimplifyGeometry(face, 1, &n, nullptr), kResultWrongEntityType);
  EXPECT_EQ(ZILKMILBodySimplifyGeometry(999999, 1, &n, nullptr), kResultNotAnEntity);
  EXPECT_EQ(ZILKMILBodySimplifyGeometry(box, 1, nullptr, nullptr), kResultBadArgument);
  EXPECT_EQ(n, -1) << "a refused call leaves the count alone";
}

}  // namespace
