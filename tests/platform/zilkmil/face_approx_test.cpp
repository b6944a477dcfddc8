// The faces' approximation setting: sets and unsets balance per face (an extra unset does no
// harm), a milestone goto restores the setting, refusals change nothing, and a face of a spun
// surface answers its curve intersections from the approximation within its tolerance.
#include <algorithm>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/model_checks.h"
#include "zilktest/numbers.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;
using zilkmil::testing::ModelFile;

namespace {

using zilktest::kPi;

// The dump line of one entity.
std::string Line(const std::string& dump, int tag) {
  // The trailing space makes the key match a whole tag: with tag 12 the key "12 " does not match a
  // line that starts with "120 ".
  const std::string key = std::to_string(tag) + " ";
  for (size_t at = 0; at < dump.size();) {
    const size_t end = dump.find('\n', at);
    // On a last line without a newline, end is npos, and substr cuts the oversized count down to
    // what is left of the dump.
    const std::string line = dump.substr(at, end - at);
    if (line.compare(0, key.size(), key) == 0) return line;
    at = end == std::string::npos ? dump.size() : end + 1;
  }
  // A tag that starts no line gives an empty string, so a check that expects to find a setting in
  // it fails.
  return "";
}

// The tests read the setting out of the partition's text dump. FaceLine takes a new dump on each
// call, so it shows the state at that moment.
class FaceApprox : public ZilkmilSession {
 protected:
  std::string FaceLine(int face) { return Line(test::DumpPartition(partition_), face); }
};

TEST_F(FaceApprox, SetAndUnsetBalanceAndAreUndoneByAGoto) {
  int box = 0;
  ASSERT_EQ(ImportBrepFile(ModelFile("box10.brep").c_str(), &box), kResultOk);
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, box);
  const int face = faces[0];
  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
  // The whole dump is the baseline, so the comparisons below also catch a change to any other
  // entity that the dump lists.
  const std::string before = test::DumpPartition(partition_);
  EXPECT_EQ(FaceLine(face).find("approx="), std::string::npos);

  ASSERT_EQ(ZILKMILFaceSetApprox(1, &face), kResultOk);
  // The first face is in both calls and the second only in this one, so their counts become 2 and
  // 1.
  ASSERT_EQ(ZILKMILFaceSetApprox(2, faces.data()), kResultOk);
  EXPECT_NE(FaceLine(face).find("approx=2"), std::string::npos);
  EXPECT_NE(FaceLine(faces[1]).find("approx=1"), std::string::npos);
  ASSERT_EQ(ZILKMILFaceUnsetApprox(1, &face), kResultOk);
  EXPECT_NE(FaceLine(face).find("approx=1"), std::string::npos);

  // Both faces still have a count of 1 here, so the goto has settings to clear.
  zilkmil::testing::GotoMilestone(milestone);
  EXPECT_EQ(test::DumpPartition(partition_), before) << "the goto clears the settings";

  // An unset with nothing set leaves the face unset; the next set counts from 0.
  ASSERT_EQ(ZILKMILFaceUnsetApprox(1, &face), kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), before);
  ASSERT_EQ(ZILKMILFaceSetApprox(1, &face), kResultOk);
  ASSERT_EQ(ZILKMILFaceUnsetApprox(1, &face), kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), before);
}

TEST_F(FaceApprox, BadFaceListsChangeNothing) {
  int box = 0;
  ASSERT_EQ(ImportBrepFile(ModelFile("box10.brep").c_str(), &box), kResultOk);
  const int face = TagList(ZILKMILBodyGetFaces, box)[0];
  const int edge = TagList(ZILKMILBodyGetEdges, box)[0];
  const std::string before = test::DumpPartition(partition_);
  struct Case {
    const char* name;
    int n;
    std::vector<int> faces;
    ZILKMILResult expected;
  };
  // In the two list cases the bad tag comes second. A call that applied the setting while still
  // checking the list would already have changed the good face, and the dump would differ.
  const Case cases[] = {
      {"negative count", -1, {face}, kResultBadArgument},
      {"dead tag after a face", 2, {face, 999999}, kResultNotAnEntity},
      {"edge after a face", 2, {face, edge}, kResultWrongEntityType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZILKMILFaceSetApprox(c.n, c.faces.data()), c.expected);
    // No face is set at this point, yet the unset must report the same error as the set and not
    // pass as a harmless extra unset.
    EXPECT_EQ(ZILKMILFaceUnsetApprox(c.n, c.faces.data()), c.expected);
    EXPECT_EQ(test::DumpPartition(partition_), before);
  }
  EXPECT_EQ(ZILKMILFaceSetApprox(1, nullptr), kResultBadArgument);
  // A null list is accepted when the count is 0, since there is nothing to read from it.
  EXPECT_EQ(ZILKMILFaceSetApprox(0, nullptr), kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), before);
}

// A ring spun from a circle of radius 1 at distance 5 about z, half a turn: a line along y
// meets it at y = 4 and y = 6 (away from the profile's seam at its top), exactly and on the
// approximation alike.
TEST_F(FaceApprox, SpunFaceQueriesUseTheApproximationWithinItsTolerance) {
  ZILKMILCircleDef circle_def;
  // The circle's centre is (5, 0, 0), its axis is y and its reference direction is z, so it lies
  // in the xz plane and starts at its top point (5, 0, 1).
  circle_def.basis = {{5, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  circle_def.radius = 1.0;
  int circle = 0;
  ASSERT_EQ(ZILKMILCreateCircle(&circle_def, &circle), kResultOk);
  ZILKMILSpunSurfaceDef spun_def;
  spun_def.profile = circle;
  int spun = 0;
  ASSERT_EQ(ZILKMILCreateSpunSurface(&spun_def, &spun), kResultOk);
  ZILKMILSpan span;
  // u is the angle of the spin and v runs round the circle. A full turn in u would also put the
  // tube at y = -4 and y = -6, and the line would then give four hits.
  span.u_high = kPi;
  span.v_high = 2 * kPi;
  int sheet = 0;
  ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(spun, span, &sheet), kResultOk);
  const int face = TagList(ZILKMILBodyGetFaces, sheet)[0];
  // The line starts at y = -10 with a unit direction, so the domain 0 to 20 used below covers y
  // from -10 to 10, and the hits lie at parameters 14 and 16.
  ZILKMILLineDef line_def{{0, -10, 0}, {0, 1, 0}};
  int line = 0;
  ASSERT_EQ(ZILKMILCreateLine(&line_def, &line), kResultOk);

  // Runs the same query in whichever state the face is in, so the exact, approximate and restored
  // answers can be compared directly.
  auto hits = [&]() {
    int n = 0;
    ZILKMILVector* points = nullptr;
    ZILKMILUVPoint* uvs = nullptr;
    double* parameters = nullptr;
    int *entities = nullptr, *kinds = nullptr;
    EXPECT_EQ(ZILKMILFaceIntersectCurve(face, line, ZILKMILDomain{0.0, 20.0}, &n, &points, &uvs,
                                        &parameters, &entities, &kinds),
              kResultOk);
    // The line is the y axis, so y alone tells the hits apart.
    std::vector<double> ys;
    for (int i = 0; i < n; ++i) ys.push_back(points[i].y);
    // The caller owns all five returned arrays and releases each one; those left null are skipped.
    for (void* a :
         {static_cast<void*>(points), static_cast<void*>(uvs), static_cast<void*>(parameters),
          static_cast<void*>(entities), static_cast<void*>(kinds)})
      if (a) {
        EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);
      }
    // Sorting makes the comparisons independent of the order in which the hits are returned.
    std::sort(ys.begin(), ys.end());
    return ys;
  };
  const std::vector<double> exact = hits();
  ASSERT_EQ(exact.size(), 2u);
  EXPECT_NEAR(exact[0], 4.0, 1e-9);
  EXPECT_NEAR(exact[1], 6.0, 1e-9);
  ASSERT_EQ(ZILKMILFaceSetApprox(1, &face), kResultOk);
  const std::vector<double> approximate = hits();
  ASSERT_EQ(approximate.size(), 2u);
  // The bound is 1e-5 here against 1e-9 for the exact surface, because the approximation may
  // differ from it within its tolerance.
  for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(approximate[i], exact[i], 1e-5);
  ASSERT_EQ(ZILKMILFaceUnsetApprox(1, &face), kResultOk);
  // This compares doubles for equality with no tolerance, so a face still answering from the
  // approximation would show even a tiny difference.
  EXPECT_EQ(hits(), exact) << "unset, the exact surface answers again";
}

}  // namespace
