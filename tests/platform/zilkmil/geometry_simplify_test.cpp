// Simplifying a body's geometry: B-spline faces and edges that are planes, cylinders, lines and
// circles become those, the body staying the same shape (check clean, area held, tags kept),
// and a milestone goto brings the B-splines back.
#include <algorithm>
#include <string>
#include <vector>

#include "session_fixture.h"
#include "zilkmil/zilkmil_brep.h"

using namespace zilkmil;

namespace {

std::string DataFile(const std::string& name) {
  const std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/data/" + name;
}

class GeometrySimplify : public ZilkmilSession {
 protected:
  int Import(const std::string& name) {
    int body = 0;
    EXPECT_EQ(ImportBrepFile(DataFile(name).c_str(), &body), kResultOk) << name;
    return body;
  }
  int Faults(int body) {
    ZILKMILBodyCheckOpt options;
    int n = -1;
    ZILKMILCheckError* faults = nullptr;
    EXPECT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), kResultOk);
    if (faults) ZILKMILArrayDelete(faults);
    return n;
  }
  double Area(int body) {
    ZILKMILTplgyMassPropsOpt options;
    double amount = -1.0, mass = 0.0, periphery = 0.0, inertia[9];
    ZILKMILVector centre;
    EXPECT_EQ(ZILKMILGetMassProps(1, &body, 0.995, &options, &amount, &mass, &centre, inertia,
                                  &periphery, 0),
              kResultOk);
    return amount;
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

// Every face and edge of a B-spline box and half cylinder gets its analytic geometry back.
TEST_F(GeometrySimplify, BSplineBodiesBecomeAnalyticWithShapeAndTagsKept) {
  const SimplifyCase cases[] = {
      {"box10_nurbs.brep", 6, 12, {kClassPlane}, 0, 0},
      {"half_cylinder_r3_h20_nurbs.brep", 5, 9, {kClassPlane, kClassCylinder}, 3, 1},
  };
  for (const SimplifyCase& c : cases) {
    for (ZILKMILLogical local : {ZILKMILLogical{1}, ZILKMILLogical{0}}) {
      SCOPED_TRACE(std::string(c.file) + (local ? " local" : " whole"));
      const int body = Import(c.file);
      ASSERT_NE(body, 0);
      // The rational arcs of the cylinder's B-splines check as tangent breaks at their knots; their
      // circles and the cylinder do not.
      EXPECT_LE(Faults(body), c.faults_before);
      const double area = Area(body);
      const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, body);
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
      if (replaced) ZILKMILMemoryRelease(replaced);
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
      EXPECT_EQ(Faults(body), 0);
      EXPECT_NEAR(Area(body), area, area * 1e-6);

      // Simplified once, nothing is left to replace; the list is optional.
      n = -1;
      EXPECT_EQ(ZILKMILBodySimplifyGeometry(body, local, &n, nullptr), kResultOk);
      EXPECT_EQ(n, 0);

      int n_new = 0, n_del = 0, n_mod = 0;
      int *added = nullptr, *removed = nullptr, *modified = nullptr;
      ASSERT_EQ(
          ZILKMILMilestoneGoto(milestone, &n_new, &added, &n_del, &removed, &n_mod, &modified),
          kResultOk);
      for (int* a : {added, removed, modified})
        if (a) ZILKMILMemoryRelease(a);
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
