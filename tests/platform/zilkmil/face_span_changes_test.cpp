// A face's span (and what it contains) follows every change to its body: the body's shape is built
// once for a walk over its faces and kept, so each way the store changes (edits, splits, deletion,
// milestones, marks, partitions) must give the answers a fresh build gives. A fresh copy of the
// changed body is the measure: its spans are read from a shape never asked before.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;

namespace {

using zilktest::KernelModel;

// One face's answer: the result and the span when it is ok, with where the span's corners and
// middle lie on the face (0 outside, 1 inside, 2 on the boundary).
struct FscAnswer {
  ZILKMILResult result = kResultOk;
  double u_low = 0.0, v_low = 0.0, u_high = 0.0, v_high = 0.0;
  std::vector<int> contained;
  bool operator<(const FscAnswer& o) const {
    return std::tie(result, u_low, v_low, u_high, v_high, contained) <
           std::tie(o.result, o.u_low, o.v_low, o.u_high, o.v_high, o.contained);
  }
};

FscAnswer FscSpan(int face) {
  ZILKMILSpan s;
  FscAnswer a;
  a.result = ZILKMILFaceGetSpan(face, &s);
  if (a.result != kResultOk) return a;
  a = FscAnswer{kResultOk, s.u_low, s.v_low, s.u_high, s.v_high, {}};
  const ZILKMILUVPoint uvs[] = {{s.u_low, s.v_low},
                                {s.u_high, s.v_high},
                                {0.5 * (s.u_low + s.u_high), 0.5 * (s.v_low + s.v_high)}};
  ZILKMILFaceContainsVectorOpt opt;
  opt.n_uvs = 3;
  opt.uvs = uvs;
  int n = 0;
  int* containment = nullptr;
  EXPECT_EQ(ZILKMILFaceContainsVector(face, &opt, &n, &containment), kResultOk);
  if (containment) {
    a.contained.assign(containment, containment + n);
    EXPECT_EQ(ZILKMILMemoryRelease(containment), kResultOk);
  }
  return a;
}

// The answers for the faces, sorted (a copy lists its faces in its own order).
std::vector<FscAnswer> FscSpans(const std::vector<int>& faces) {
  std::vector<FscAnswer> out;
  for (int face : faces) out.push_back(FscSpan(face));
  std::sort(out.begin(), out.end());
  return out;
}

bool FscSame(const std::vector<FscAnswer>& a, const std::vector<FscAnswer>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].result != b[i].result || a[i].u_low != b[i].u_low || a[i].v_low != b[i].v_low ||
        a[i].u_high != b[i].u_high || a[i].v_high != b[i].v_high ||
        a[i].contained != b[i].contained)
      return false;
  }
  return true;
}

int FscImport(const char* model) {
  int body = 0;
  EXPECT_EQ(ImportBrepFile(KernelModel(model).c_str(), &body), kResultOk) << model;
  return body;
}

int FscTransform(double scale, double dx) {
  ZILKMILMorphDef def;
  for (int i = 0; i < 3; ++i) def.matrix[i][i] = scale;
  def.matrix[0][3] = dx;
  int transform = 0;
  EXPECT_EQ(ZILKMILCreateTransform(&def, &transform), kResultOk);
  return transform;
}

void FscMove(int body) {
  EXPECT_EQ(ZILKMILBodyTransform(body, FscTransform(2.0, 3.0), 1e-6), kResultOk);
}

void FscSplitFirstFace(int body) {
  ASSERT_EQ(zilkmil::testing::SplitAcrossMiddleOfU(TagList(ZILKMILBodyGetFaces, body).at(0)),
            kResultOk);
}

void FscGoto(int milestone) {
  ASSERT_EQ(ZILKMILMilestoneGoto(milestone, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            kResultOk);
}

struct FscCase {
  const char* name;
  const char* model;
  // Brings the body to where its spans are asked first (the shape is then built and kept).
  std::function<void(int body, int partition, int& saved)> setup;
  // The change whose spans must be fresh.
  std::function<void(int body, int partition, int saved)> change;
  bool moves;  // the change moves the spans
};

void PrintTo(const FscCase& c, std::ostream* os) {
  *os << c.name;
}

class FaceSpanChanges : public ZilkmilSession, public ::testing::WithParamInterface<FscCase> {};

TEST_P(FaceSpanChanges, AnswersAsAFreshBuildDoes) {
  const FscCase& c = GetParam();
  const int body = FscImport(c.model);
  ASSERT_NE(body, 0);
  int saved = 0;
  c.setup(body, partition_, saved);
  const std::vector<FscAnswer> before = FscSpans(TagList(ZILKMILBodyGetFaces, body));
  // Asked twice: the second answer comes from the kept shape.
  ASSERT_TRUE(FscSame(before, FscSpans(TagList(ZILKMILBodyGetFaces, body))));
  c.change(body, partition_, saved);
  const std::vector<FscAnswer> after = FscSpans(TagList(ZILKMILBodyGetFaces, body));
  int copy = 0;
  ASSERT_EQ(ZILKMILCopyEntity(body, &copy), kResultOk);
  const std::vector<FscAnswer> fresh = FscSpans(TagList(ZILKMILBodyGetFaces, copy));
  EXPECT_TRUE(FscSame(after, fresh)) << "spans of the changed body differ from a fresh build";
  EXPECT_EQ(!FscSame(before, after), c.moves);
}

const FscCase kFscCases[] = {
    {"Transform", "cylinder_r3_h20.brep", [](int, int, int&) {},
     [](int body, int, int) { FscMove(body); }, true},
    {"SplitFace", "box10.brep", [](int, int, int&) {},
     [](int body, int, int) { FscSplitFirstFace(body); }, true},
    {"OtherBodyChanged", "box10.brep",
     [](int, int, int& saved) { saved = FscImport("box10.brep"); },
     [](int, int, int saved) { FscMove(saved); }, false},
    {"MilestoneGoto", "cylinder_r3_h20.brep",
     [](int body, int partition, int& saved) {
       EXPECT_EQ(ZILKMILPartitionMakeMilestone(partition, &saved), kResultOk);
       FscMove(body);
     },
     [](int, int, int saved) { FscGoto(saved); }, true},
    {"MarkGoto", "box10.brep",
     [](int body, int, int& saved) {
       EXPECT_EQ(ZILKMILCreateMark(&saved), kResultOk);
       FscMove(body);
     },
     [](int, int, int saved) { EXPECT_EQ(ZILKMILGotoMark(saved), kResultOk); }, true},
    {"GotoAfterPartitionChange", "box10.brep",
     [](int body, int partition, int& saved) {
       EXPECT_EQ(ZILKMILPartitionMakeMilestone(partition, &saved), kResultOk);
       int other = 0;
       EXPECT_EQ(ZILKMILPartitionCreateEmpty(&other), kResultOk);
       EXPECT_EQ(ZILKMILBodyChangePartition(body, other), kResultOk);
       FscMove(body);
     },
     [](int, int, int saved) { FscGoto(saved); }, true},
};

INSTANTIATE_TEST_SUITE_P(Changes, FaceSpanChanges, ::testing::ValuesIn(kFscCases),
                         [](const auto& info) { return std::string(info.param.name); });

class FaceSpanKept : public ZilkmilSession {};

// A deleted body's faces are dead, and a goto that brings it back answers its spans again.
TEST_F(FaceSpanKept, DeletionAndItsUndo) {
  const int body = FscImport("cylinder_r3_h20.brep");
  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, body);
  const std::vector<FscAnswer> before = FscSpans(faces);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body), kResultOk);
  for (int face : faces) EXPECT_EQ(FscSpan(face).result, kResultNotAnEntity) << face;
  FscGoto(milestone);
  EXPECT_TRUE(FscSame(FscSpans(faces), before));
}

// Walks alternating over more bodies than are kept still answer each body's own spans.
TEST_F(FaceSpanKept, ManyBodiesInTurn) {
  std::vector<int> bodies;
  std::vector<std::vector<FscAnswer>> first;
  for (int i = 0; i < 6; ++i) {
    bodies.push_back(FscImport(i % 2 ? "box10.brep" : "cylinder_r3_h20.brep"));
    // Each its own place, so that no two bodies answer alike.
    EXPECT_EQ(ZILKMILBodyTransform(bodies.back(), FscTransform(1.0 + i, 0.0), 1e-6), kResultOk);
  }
  for (int body : bodies) first.push_back(FscSpans(TagList(ZILKMILBodyGetFaces, body)));
  for (int round = 0; round < 2; ++round)
    for (size_t i = bodies.size(); i-- > 0;)
      EXPECT_TRUE(FscSame(FscSpans(TagList(ZILKMILBodyGetFaces, bodies[i])), first[i])) << i;
  for (size_t i = 2; i < first.size(); ++i) EXPECT_FALSE(FscSame(first[i], first[i - 2])) << i;
}

}  // namespace
