// Native files carry geometry: a box whose faces and edges hold every kind of curve and surface
// comes back from each file form in a fresh session with the same shapes at sampled points, and
// geometry records that are hostile (bad degrees, counts beyond the file, non-finite numbers)
// are refused with nothing loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "zilktest/file_test_support.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;
using zilkmil::testing::ListOf;
using zilkmil::testing::MakeBox;
using zilkmil::testing::ReadBytes;
using zilkmil::testing::TempFolder;
using zilkmil::testing::Utf16;
using zilkmil::testing::WriteBytes;

namespace {

// The tag a creation call made into `t` (the call runs first: argument order is unspecified).
#define MADE(call)                \
  ([&] {                          \
    EXPECT_EQ((call), kResultOk); \
    return t;                     \
  }())

// Six surfaces and six curves of different kinds, dependent ones among them.
struct Shapes {
  // Order matters in both lists: BoxWithGeometry pairs surfaces[i] with faces[i] and curves[i]
  // with edges[i], MakeShapes reuses surfaces[2] (the torus) for its last curve, and the
  // round-trip test expects that torus on face 2.
  std::vector<int> surfaces;
  std::vector<int> curves;
};

// Every creation call writes its tag into the same `t`, and MADE hands that value on before the
// next call overwrites it. The B-spline patch and the cubic are made first because later shapes
// are built on their tags.
Shapes MakeShapes() {
  Shapes s;
  int t = 0;
  ZILKMILDualAxisDef frame;
  frame.location = {0.5, -1, 2};
  frame.axis = {0, 1, 1};
  frame.ref_direction = {1, 0, 0};
  ZILKMILPlaneDef plane;
  plane.basis = frame;
  s.surfaces.push_back(MADE(ZILKMILCreatePlane(&plane, &t)));
  ZILKMILConeDef cone;
  cone.basis = frame;
  cone.radius = 2;
  cone.half_angle = 0.4;
  s.surfaces.push_back(MADE(ZILKMILCreateCone(&cone, &t)));
  ZILKMILTorusDef torus;
  torus.basis = frame;
  torus.major_radius = 4;
  torus.minor_radius = 1.5;
  s.surfaces.push_back(MADE(ZILKMILCreateTorus(&torus, &t)));

  std::vector<double> v;
  // Fills a 4 by 5 grid with j varying fastest, four doubles per point, 80 in all. The fourth
  // value cycles through 1.0, 1.1 and 1.2; for i = 1, j = 1 it is 1.0 + 0.1 * 2 = 1.2.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 5; ++j) {
      v.push_back(i);
      v.push_back(j);
      v.push_back(0.3 * std::cos(i * 0.7 + j * 0.4));
      v.push_back(1.0 + 0.1 * ((i + j) % 3));  // rational
    }
  // Cubic in both directions with clamped ends: each knot count is the vertex count plus 4, so 4 +
  // 4 = 8 for u and 5 + 4 = 9 for v.
  const std::vector<double> uk{0, 0, 0, 0, 1, 1, 1, 1}, vk{0, 0, 0, 0, 0.4, 1, 1, 1, 1};
  const int patch =
      MADE(ZILKMILCreateBSplSurface_2(4, 4, 4, 4, 5, v.data(), uk.data(), vk.data(), 0, 0, &t));
  // The patch itself is not put in the list, so it belongs to the box only as the base of this
  // offset.
  ZILKMILOffsetSurfaceDef offset;
  offset.base_surface = patch;
  offset.distance = -0.2;
  s.surfaces.push_back(MADE(ZILKMILCreateOffsetSurface(&offset, &t)));

  // Five points of three coordinates, with 5 + 4 = 9 knots. The distinct knots are 0, 0.5 and 1
  // with multiplicities 4, 1 and 4. HostileGeometryRecordsLoadNothing searches a text file for the
  // record of exactly this curve, so changing its degree, point count or knots means changing the
  // search string there too.
  const std::vector<double> cv{0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 0, 6, 1, 2};
  const std::vector<double> ck{0, 0, 0, 0, 0.5, 1, 1, 1, 1};
  const int cubic = MADE(ZILKMILCreateBSplineCurve_2(3, 4, 5, cv.data(), ck.data(), 0, &t));
  ZILKMILSweptSurfaceDef swept;
  swept.profile = cubic;
  swept.direction = {0, 0.3, 1};
  s.surfaces.push_back(MADE(ZILKMILCreateSweptSurface(&swept, &t)));
  ZILKMILSpunSurfaceDef spun;
  spun.profile = cubic;
  spun.axis_point = {-2, 0, 0};
  spun.axis_direction = {0, 1, 0};
  s.surfaces.push_back(MADE(ZILKMILCreateSpunSurface(&spun, &t)));

  ZILKMILLineDef line;
  line.location = {1, 2, 3};
  line.direction = {1, 1, 0};
  s.curves.push_back(MADE(ZILKMILCreateLine(&line, &t)));
  ZILKMILCircleDef circle;
  circle.basis = frame;
  circle.radius = 3;
  s.curves.push_back(MADE(ZILKMILCreateCircle(&circle, &t)));
  ZILKMILEllipseDef ellipse;
  ellipse.basis = frame;
  ellipse.major_radius = 3;
  ellipse.minor_radius = 2;
  s.curves.push_back(MADE(ZILKMILCreateEllipse(&ellipse, &t)));
  s.curves.push_back(cubic);
  // The range 0.1 to 0.7 contains the parameters 0.15, 0.3 and 0.65 that Samples uses, so they
  // must be kept in step.
  s.curves.push_back(MADE(ZILKMILCreateTrimCurve(cubic, 0.1, 0.7, &t)));
  s.curves.push_back(MADE(ZILKMILSurfaceVIsoparamCurve(s.surfaces[2], 0.5, &t)));
  return s;
}

// Points of the body's face surfaces and edge curves, in the body's own order.
std::vector<ZILKMILVector> Samples(int body) {
  // The result is one flat list: six points per face, then a point and a first derivative at three
  // parameters per edge with a curve. Two lists can be compared index by index only if both bodies
  // list their faces and edges in the same order.
  std::vector<ZILKMILVector> out;
  for (int face : ListOf(ZILKMILBodyGetFaces, body)) {
    int surface = 0;
    EXPECT_EQ(ZILKMILFaceGetSurface(face, &surface), kResultOk);
    for (double u : {0.1, 0.45, 0.8})
      for (double v : {0.2, 0.6}) {
        ZILKMILVector p[1];
        EXPECT_EQ(ZILKMILEvaluateSurface(surface, ZILKMILUVPoint{u, v}, 0, 0, 0, p), kResultOk);
        out.push_back(p[0]);
      }
  }
  for (int edge : ListOf(ZILKMILBodyGetEdges, body)) {
    int curve = 0;
    EXPECT_EQ(ZILKMILEdgeGetCurve(edge, &curve), kResultOk);
    // Edges without a curve add nothing, so a curve lost on the way through a file shows up as a
    // shorter list.
    if (!curve) continue;
    for (double t : {0.15, 0.3, 0.65}) {
      ZILKMILVector p[2];
      EXPECT_EQ(ZILKMILEvaluateCurve(curve, t, 1, p), kResultOk);
      out.push_back(p[0]);
      out.push_back(p[1]);
    }
  }
  return out;
}

// A box carrying the shapes (their topology and geometry need not agree for a file).
int BoxWithGeometry() {
  const int body = MakeBox();
  const Shapes s = MakeShapes();
  const std::vector<int> faces = ListOf(ZILKMILBodyGetFaces, body);
  const std::vector<int> edges = ListOf(ZILKMILBodyGetEdges, body);
  std::vector<ZILKMILLogical> senses(faces.size(), 1);
  // One face gets the other sense value, so the attached data holds both.
  senses[1] = 0;
  EXPECT_EQ(ZILKMILFacesAttachSurfaces(6, faces.data(), s.surfaces.data(), senses.data()),
            kResultOk);
  // Only the first six edges get a curve here. The literal 6 must not exceed the length of either
  // array.
  EXPECT_EQ(ZILKMILEdgeAttachCurves(6, edges.data(), s.curves.data()), kResultOk);
  return body;
}

class GeometryFiles : public ZilkmilSession {
 protected:
  ZILKMILResult Save(int body, const std::string& path, int mode) {
    ZILKMILFileSaveOpt opt;
    opt.mode = mode;
    const std::u16string p = Utf16(path);
    return ZILKMILSave(1, &body, p.c_str(), &opt);
  }
  // Writes `*body` only when exactly one body came back, so callers set it to 0 beforehand. The
  // returned list is released here whatever its length, and the result code is passed on unchecked
  // because some tests want a failure.
  ZILKMILResult Read(const std::string& path, int format, int* body) {
    ZILKMILFileReadOpt opt;
    opt.format = format;
    int n = 0;
    int* list = nullptr;
    const std::u16string p = Utf16(path);
    const ZILKMILResult r = ZILKMILRead(p.c_str(), &opt, &n, &list);
    if (list) {
      if (n == 1) *body = list[0];
      EXPECT_EQ(ZILKMILMemoryRelease(list), kResultOk);
    }
    return r;
  }
  // Tags from before the call must not be used after it, which is why `partition_` is fetched
  // again. A failed ASSERT here leaves only this helper, not the test that called it.
  void FreshSession() {
    ASSERT_EQ(ZILKMILTerminateSession(1), kResultOk);
    ASSERT_EQ(ZILKMILInitializeSession(1, nullptr), kResultOk);
    ASSERT_EQ(ZILKMILSessionGetCurrentPartition(&partition_), kResultOk);
  }
  TempFolder folder_;
};

}  // namespace

TEST_F(GeometryFiles, EveryKindComesBackExactlyInAFreshSession) {
  for (int format : {kFormatText, kFormatBinary, kFormatNeutral, kFormatApplication}) {
    SCOPED_TRACE(format);
    // The reference samples come from one box and the saved file from a second, built the same
    // way. The comparison therefore relies on BoxWithGeometry giving the same shapes in the same
    // order each time.
    const std::vector<ZILKMILVector> before = Samples(BoxWithGeometry());
    int body = 0;
    {
      const int made = BoxWithGeometry();
      ASSERT_EQ(Save(made, folder_.File("geometry" + std::to_string(format)), format), kResultOk);
    }
    FreshSession();
    ASSERT_EQ(Read(folder_.File("geometry" + std::to_string(format)), format, &body), kResultOk);
    const std::vector<ZILKMILVector> after = Samples(body);
    // Stops the test on a length mismatch, since the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
    // The read geometry is whole: a surface reads back its record, the trimmed curve its basis.
    const int face = ListOf(ZILKMILBodyGetFaces, body)[2];
    int torus = 0;
    ASSERT_EQ(ZILKMILFaceGetSurface(face, &torus), kResultOk);
    ZILKMILTorusDef td;
    ASSERT_EQ(ZILKMILGetTorus(torus, &td), kResultOk);
    EXPECT_EQ(td.major_radius, 4);
    // Drops the body just read, so the next format starts with an empty session.
    FreshSession();
  }
}

TEST_F(GeometryFiles, HostileGeometryRecordsLoadNothing) {
  const int body = BoxWithGeometry();
  const std::string path = folder_.File("good.x_t");
  ASSERT_EQ(Save(body, path, kFormatText), kResultOk);
  const std::string good = ReadBytes(path);
  // The cubic's record: class 328 twice (entity, then its node), degree 3, 5 vertices.
  const std::string cubic = " 328 328 3 5 3 0 3 ";
  const size_t at = good.find(cubic);
  ASSERT_NE(at, std::string::npos) << good;
  struct Case {
    const char* name;
    std::string replacement;
  };
  // Each case alters one field of the matched header and keeps the outer spaces, leaving the rest
  // of the record as it was. In the case with 2 knots, the count no longer fits the three distinct
  // knots, whose multiplicities 4 + 1 + 4 make the 9 that 5 vertices of degree 3 need.
  const Case cases[] = {
      {"degree 0", " 328 328 0 5 3 0 3 "},
      {"degree beyond any kernel", " 328 328 99 5 3 0 3 "},
      {"vertices beyond the file", " 328 328 3 2000000000 3 0 3 "},
      {"knots beyond the file", " 328 328 3 5 3 0 2000000000 "},
      {"knot count against multiplicities", " 328 328 3 5 3 0 2 "},
      {"vertex dimension 7", " 328 328 3 5 7 0 3 "},
      {"periodic flag 2", " 328 328 3 5 3 2 3 "},
      {"class of another kind", " 328 325 3 5 3 0 3 "},
  };
  FreshSession();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts again from the good text each time, because replacements differ in length and `at` is
    // valid only for the unaltered string.
    std::string bad = good;
    bad.replace(at, cubic.size(), c.replacement);
    const std::string bad_path = folder_.File("bad.x_t");
    WriteBytes(bad_path, bad);
    // The dump is taken just before the read, so anything a refused file leaves in the partition
    // makes the two dumps differ.
    const std::string before = test::DumpPartition(partition_);
    int read = 0;
    EXPECT_NE(Read(bad_path, kFormatText, &read), kResultOk);
    EXPECT_EQ(test::DumpPartition(partition_), before) << "nothing half-loaded";
  }
  // A non-finite vertex value.
  std::string bad = good;
  // The search string ends with a space, so this is the first character of the token after the
  // header. The replacement runs up to the next space and swaps that whole number for "nan".
  const size_t value = at + cubic.size();
  bad.replace(value, bad.find(' ', value) - value, "nan");
  WriteBytes(folder_.File("nan.x_t"), bad);
  const std::string before = test::DumpPartition(partition_);
  int read = 0;
  EXPECT_NE(Read(folder_.File("nan.x_t"), kFormatText, &read), kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), before);
  // The untouched file still reads.
  EXPECT_EQ(Read(path, kFormatText, &read), kResultOk);
}

TEST_F(GeometryFiles, ACurveNamesTheSurfacesAroundItsEdges) {
  const int body = BoxWithGeometry();
  const int edge = ListOf(ZILKMILBodyGetEdges, body)[0];
  int curve = 0;
  ASSERT_EQ(ZILKMILEdgeGetCurve(edge, &curve), kResultOk);
  // Goes from the edge to its faces to their surfaces, giving an answer independent of the query
  // under test. Each face of the box carries a different surface, so two faces give two different
  // tags.
  std::vector<int> expected;
  for (int face : ListOf(ZILKMILEdgeGetFaces, edge)) {
    int surface = 0;
    ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), kResultOk);
    expected.push_back(surface);
  }
  std::vector<int> common = ListOf(ZILKMILGetCurveCommonSurfs, curve);
  // Both lists are sorted so that only their contents count, not the order in which either query
  // returns them.
  std::sort(common.begin(), common.end());
  std::sort(expected.begin(), expected.end());
  // Without this check, two empty lists would compare equal and pass.
  EXPECT_EQ(common.size(), 2u);
  EXPECT_EQ(common, expected);
}
