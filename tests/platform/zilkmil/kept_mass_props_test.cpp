// A body's mass properties follow every change to it: a body measured again in a state it was
// measured in answers what it answered there, so each way the store changes (edits, splits,
// milestones, marks, partitions, other bodies changed in between) must give the answer a fresh
// copy of the body gives, and a body brought back to an earlier state the answer it had then.
#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;

namespace {

using zilktest::KernelModel;

// Volume (or area), periphery and centre of a body, measured to 1e-6 relative.
struct KmpProps {
  ZILKMILResult result = kResultOk;
  double amount = 0.0;
  double periphery = 0.0;
  ZILKMILVector centre;
};

KmpProps KmpMeasure(int body) {
  KmpProps p;
  ZILKMILTplgyMassPropsOpt options;
  options.centre = 1;
  double mass = 0.0;
  p.result = ZILKMILGetMassProps(1, &body, 1.0 - 1e-6, &options, &p.amount, &mass, &p.centre,
                                 nullptr, &p.periphery, 0);
  return p;
}

// The same answer, but for the order a copy sums its faces in.
bool KmpSame(const KmpProps& a, const KmpProps& b) {
  const auto near = [](double x, double y) {
    return std::fabs(x - y) <= 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)});
  };
  return a.result == b.result && near(a.amount, b.amount) && near(a.periphery, b.periphery) &&
         near(a.centre.x, b.centre.x) && near(a.centre.y, b.centre.y) &&
         near(a.centre.z, b.centre.z);
}

std::ostream& operator<<(std::ostream& os, const KmpProps& p) {
  return os << "result " << p.result << ", amount " << p.amount << ", periphery " << p.periphery
            << ", centre (" << p.centre.x << ", " << p.centre.y << ", " << p.centre.z << ")";
}

int KmpImport(const char* model) {
  int body = 0;
  EXPECT_EQ(ImportBrepFile(KernelModel(model).c_str(), &body), kResultOk) << model;
  return body;
}

void KmpMove(int body, double scale, double dx) {
  ZILKMILMorphDef def;
  for (int i = 0; i < 3; ++i) def.matrix[i][i] = scale;
  def.matrix[0][3] = dx;
  int transform = 0;
  ASSERT_EQ(ZILKMILCreateTransform(&def, &transform), kResultOk);
  ASSERT_EQ(ZILKMILBodyTransform(body, transform, 1e-6), kResultOk);
}

void KmpGoto(int milestone) {
  ASSERT_EQ(ZILKMILMilestoneGoto(milestone, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            kResultOk);
}

struct KmpCase {
  const char* name;
  const char* model;
  // Runs after the body's first measure; what it leaves is measured too.
  std::function<void(int body, int partition, int& saved)> setup;
  // The change whose answer must be fresh.
  std::function<void(int body, int partition, int saved)> change;
  bool changes;        // the change changes the answer from the one after the setup
  bool back_to_first;  // the change brings the body back to its first state
};

void PrintTo(const KmpCase& c, std::ostream* os) {
  *os << c.name;
}

class KeptMassProps : public ZilkmilSession, public ::testing::WithParamInterface<KmpCase> {};

TEST_P(KeptMassProps, AnswersAsAFreshCopyDoes) {
  const KmpCase& c = GetParam();
  const int body = KmpImport(c.model);
  ASSERT_NE(body, 0);
  const KmpProps first = KmpMeasure(body);
  ASSERT_EQ(first.result, kResultOk);
  int saved = 0;
  c.setup(body, partition_, saved);
  const KmpProps before = KmpMeasure(body);
  ASSERT_EQ(before.result, kResultOk);
  // Asked twice: the second answer is the kept one.
  ASSERT_TRUE(KmpSame(before, KmpMeasure(body)));
  c.change(body, partition_, saved);
  const KmpProps after = KmpMeasure(body);
  int copy = 0;
  ASSERT_EQ(ZILKMILCopyEntity(body, &copy), kResultOk);
  const KmpProps fresh = KmpMeasure(copy);
  EXPECT_TRUE(KmpSame(after, fresh)) << after << " against a fresh copy's " << fresh;
  EXPECT_EQ(!KmpSame(before, after), c.changes) << before << " then " << after;
  if (c.back_to_first) {
    EXPECT_TRUE(KmpSame(after, first)) << after << " first " << first;
  }
}

int KmpMilestone(int partition) {
  int milestone = 0;
  EXPECT_EQ(ZILKMILPartitionMakeMilestone(partition, &milestone), kResultOk);
  return milestone;
}

const KmpCase kKmpCases[] = {
    {"Scaled", "cylinder_r3_h20.brep", [](int, int, int&) {},
     [](int body, int, int) { KmpMove(body, 2.0, 3.0); }, true, false},
    {"SplitFace", "box10.brep", [](int, int, int&) {},
     [](int body, int, int) {
       ASSERT_EQ(zilkmil::testing::SplitAcrossMiddleOfU(TagList(ZILKMILBodyGetFaces, body).at(0)),
                 kResultOk);
     },
     false, false},
    {"OtherBodyChanged", "box10.brep",
     [](int, int, int& saved) { saved = KmpImport("box10.brep"); },
     [](int, int, int saved) { KmpMove(saved, 2.0, 0.0); }, false, false},
    // Measured before the milestone and after the move: the goto brings back the first state.
    {"MilestoneGoto", "cylinder_r3_h20.brep",
     [](int body, int partition, int& saved) {
       saved = KmpMilestone(partition);
       KmpMove(body, 2.0, 3.0);
     },
     [](int, int, int saved) { KmpGoto(saved); }, true, true},
    {"MarkGoto", "box10.brep",
     [](int body, int, int& saved) {
       EXPECT_EQ(ZILKMILCreateMark(&saved), kResultOk);
       KmpMove(body, 0.5, 0.0);
     },
     [](int, int, int saved) { EXPECT_EQ(ZILKMILGotoMark(saved), kResultOk); }, true, true},
    // A move made after the goto's milestone, measured, taken back and made again differently.
    {"GotoThenAnotherMove", "cylinder_r3_h20.brep",
     [](int body, int partition, int& saved) {
       saved = KmpMilestone(partition);
       KmpMove(body, 2.0, 0.0);
     },
     [](int body, int, int saved) {
       KmpGoto(saved);
       KmpMove(body, 3.0, 0.0);
     },
     true, false},
    {"GotoAfterPartitionChange", "box10.brep",
     [](int body, int partition, int& saved) {
       saved = KmpMilestone(partition);
       int other = 0;
       EXPECT_EQ(ZILKMILPartitionCreateEmpty(&other), kResultOk);
       EXPECT_EQ(ZILKMILBodyChangePartition(body, other), kResultOk);
       KmpMove(body, 2.0, 0.0);
     },
     [](int, int, int saved) { KmpGoto(saved); }, true, true},
};

INSTANTIATE_TEST_SUITE_P(Changes, KeptMassProps, ::testing::ValuesIn(kKmpCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
