// The sheet body's ownership of the pcurves it lists: a copy and an assignment take kernel copies
// of them and re-key both maps to the copies, so that every kernel pcurve is deleted exactly once
// whichever objects live and die; the lists a copy or GetBodies hands out are its own.
#include <algorithm>
#include <vector>

#include "connector_fixture.h"
#include "gk/gk_importcontext.h"
#include "representation/sheet/sheetbody_fixture.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilktest/partition_state.h"

namespace {

class SheetBodyCopy : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    plate_ = sheetbody_test::MakePlate(false);
    pcurves_ = sheetbody_test::PCurvesOnPlane(plate_, &intervals_);
    ASSERT_EQ(pcurves_.size(), 8u);
  }

  // Lists the plate's pcurves (outer loop 1, hole loop 2), maps two source edges to them and
  // records a sheet copy for the first pcurve.
  void Fill(Ps_SheetBody& body) {
    for (size_t i = 0; i < pcurves_.size(); ++i)
      sheetbody_test::Access::List(body, pcurves_[i], intervals_[i], i < 4 ? 1 : 2);
    sheetbody_test::Access::MapEdge(body, sheetbody_test::SourceEdge(&edgeA_),
                                    {pcurves_[0], pcurves_[1]});
    sheetbody_test::Access::MapEdge(body, sheetbody_test::SourceEdge(&edgeB_), {pcurves_[5]});
    sheetbody_test::Access::MapCopy(body, pcurves_[0], plate_.edges[0]);
    sheetbody_test::Access::SetSurface(body, plate_.plane);
  }

  Gk_ImportContext import_{nullptr, nullptr};
  sheetbody_test::Plate plate_;
  std::vector<int> pcurves_;
  std::vector<ZILKMILDomain> intervals_;
  int edgeA_ = 0, edgeB_ = 0;
};

// The copy lists live pcurves of its own, entry by entry like the original's, and both maps name
// them; destroying the copy leaves the original's pcurves alive, and after both are gone every
// pcurve of either is gone, each once.
TEST_F(SheetBodyCopy, ACopyOwnsKernelCopiesOfThePCurvesAndEachIsDeletedOnce) {
  const zilktest::PartitionState start(partition_);
  std::vector<int> copied;
  {
    Ps_SheetBody original(&import_);
    Fill(original);
    {
      Ps_SheetBody copy(original);
      copied = sheetbody_test::Access::PCurves(copy);
      ASSERT_EQ(copied.size(), pcurves_.size());
      EXPECT_EQ(start.NewEntities(), static_cast<long>(pcurves_.size()));
      for (size_t i = 0; i < copied.size(); ++i) {
        EXPECT_TRUE(sheetbody_test::Alive(copied[i]));
        EXPECT_EQ(sheetbody_test::ClassOf(copied[i]), sheetbody_test::ClassOf(pcurves_[i]));
        EXPECT_EQ(std::count(pcurves_.begin(), pcurves_.end(), copied[i]), 0);
      }
      EXPECT_EQ(sheetbody_test::Access::LoopNumbers(copy),
                sheetbody_test::Access::LoopNumbers(original));
      EXPECT_EQ(sheetbody_test::Access::SetNumbers(copy),
                sheetbody_test::Access::SetNumbers(original));
      ASSERT_EQ(sheetbody_test::Access::Domains(copy).size(), intervals_.size());
      for (size_t i = 0; i < intervals_.size(); ++i) {
        EXPECT_EQ(sheetbody_test::Access::Domains(copy)[i].low, intervals_[i].low);
        EXPECT_EQ(sheetbody_test::Access::Domains(copy)[i].high, intervals_[i].high);
      }
      EXPECT_EQ(sheetbody_test::Access::Surface(copy), plate_.plane);
      // Both maps re-keyed to the copies; the original's untouched.
      EXPECT_EQ(sheetbody_test::Access::EdgePCurves(copy, sheetbody_test::SourceEdge(&edgeA_)),
                (std::vector<int>{copied[0], copied[1]}));
      EXPECT_EQ(sheetbody_test::Access::EdgePCurves(copy, sheetbody_test::SourceEdge(&edgeB_)),
                (std::vector<int>{copied[5]}));
      EXPECT_EQ(sheetbody_test::Access::CopyOf(copy, copied[0]), plate_.edges[0]);
      EXPECT_EQ(sheetbody_test::Access::CopyOf(copy, pcurves_[0]), -1);
      EXPECT_EQ(sheetbody_test::Access::EdgePCurves(original, sheetbody_test::SourceEdge(&edgeA_)),
                (std::vector<int>{pcurves_[0], pcurves_[1]}));
      EXPECT_EQ(sheetbody_test::Access::CopyOf(original, pcurves_[0]), plate_.edges[0]);
    }
    for (const int pcurve : pcurves_)
      EXPECT_TRUE(sheetbody_test::Alive(pcurve)) << "the copy deleted " << pcurve;
    for (const int pcurve : copied) EXPECT_FALSE(sheetbody_test::Alive(pcurve));
    EXPECT_EQ(start.NewEntities(), 0);
  }
  for (const int pcurve : pcurves_) EXPECT_FALSE(sheetbody_test::Alive(pcurve));
  EXPECT_EQ(start.NewEntities(), -static_cast<long>(pcurves_.size()));
  EXPECT_TRUE(sheetbody_test::Alive(plate_.plane));
  EXPECT_TRUE(sheetbody_test::Alive(plate_.body));
}

// Assignment: the target's own pcurves go, it lists copies of the source's; assigning an object
// to itself keeps every pcurve and every map entry as they were.
TEST_F(SheetBodyCopy, AssignmentReplacesTheOwnedPCurvesAndSelfAssignmentKeepsThem) {
  const zilktest::PartitionState start(partition_);
  {
    Ps_SheetBody source(&import_);
    Fill(source);
    Ps_SheetBody target(&import_);
    // The target owns pcurves of its own: copies made through a first assignment.
    target = source;
    const std::vector<int> first = sheetbody_test::Access::PCurves(target);
    ASSERT_EQ(first.size(), pcurves_.size());
    target = source;
    const std::vector<int> second = sheetbody_test::Access::PCurves(target);
    ASSERT_EQ(second.size(), pcurves_.size());
    for (const int pcurve : first)
      EXPECT_FALSE(sheetbody_test::Alive(pcurve)) << "the old copy stayed";
    for (const int pcurve : second) EXPECT_TRUE(sheetbody_test::Alive(pcurve));
    EXPECT_EQ(start.NewEntities(), static_cast<long>(pcurves_.size()));

    Ps_SheetBody& same = target;
    target = same;
    EXPECT_EQ(sheetbody_test::Access::PCurves(target), second);
    for (const int pcurve : second) EXPECT_TRUE(sheetbody_test::Alive(pcurve));
    EXPECT_EQ(sheetbody_test::Access::EdgePCurves(target, sheetbody_test::SourceEdge(&edgeA_)),
              (std::vector<int>{second[0], second[1]}));
    EXPECT_EQ(sheetbody_test::Access::CopyOf(target, second[0]), plate_.edges[0]);
    EXPECT_EQ(start.NewEntities(), static_cast<long>(pcurves_.size()));
  }
  EXPECT_EQ(start.NewEntities(), -static_cast<long>(pcurves_.size()));
}

// A pcurve the kernel will not copy stays out of the copy's four lists (which stay parallel) and
// its map entries keep naming the original; nothing is deleted twice.
TEST_F(SheetBodyCopy, APCurveTheKernelCannotCopyIsLeftOutOfTheCopy) {
  const zilktest::PartitionState start(partition_);
  {
    Ps_SheetBody original(&import_);
    Fill(original);
    zilkmil::test::InjectResult("ZILKMILCopyEntity", zilkmil::kResultFailure, 1);
    Ps_SheetBody copy(original);
    const std::vector<int> copied = sheetbody_test::Access::PCurves(copy);
    ASSERT_EQ(copied.size(), pcurves_.size() - 1);
    EXPECT_EQ(sheetbody_test::Access::Domains(copy).size(), copied.size());
    EXPECT_EQ(sheetbody_test::Access::SetNumbers(copy).size(), copied.size());
    EXPECT_EQ(sheetbody_test::Access::LoopNumbers(copy),
              (std::vector<int>{1, 1, 1, 2, 2, 2, 2}));  // the first pcurve is the one left out
    EXPECT_EQ(sheetbody_test::Access::EdgePCurves(copy, sheetbody_test::SourceEdge(&edgeA_)),
              (std::vector<int>{pcurves_[0], copied[0]}));
    EXPECT_EQ(start.NewEntities(), static_cast<long>(copied.size()));
  }
  EXPECT_EQ(start.NewEntities(), -static_cast<long>(pcurves_.size()));
}

// One listed pcurve deleted already (a per-loop sheet shares its parent's): the others still go.
TEST_F(SheetBodyCopy, TheDestructorDeletesTheOtherPCurvesWhenOneIsGoneAlready) {
  const zilktest::PartitionState start(partition_);
  {
    Ps_SheetBody body(&import_);
    Fill(body);
    ASSERT_EQ(ZILKMILDeleteEntity(1, &pcurves_[2]), zilkmil::kResultOk);
  }
  for (const int pcurve : pcurves_) EXPECT_FALSE(sheetbody_test::Alive(pcurve));
  EXPECT_EQ(start.NewEntities(), -static_cast<long>(pcurves_.size()));
}

// The bodies handed out are a list of the caller's own.
TEST_F(SheetBodyCopy, GetBodiesAndCopiesHandOutListsOfTheirOwn) {
  Ps_SheetBody body(&import_);
  sheetbody_test::Access::AddBody(body, plate_.body);
  ZILKDynamicArray<Ps_BodyTag*> bodies = body.GetBodies();
  ASSERT_EQ(bodies.Count(), 1);
  EXPECT_EQ(Ps_TagValue(bodies[0]), plate_.body);
  bodies.Add(nullptr);
  EXPECT_EQ(body.GetBodies().Count(), 1);

  Ps_SheetBody copy(body);
  sheetbody_test::Access::AddBody(copy, plate_.body);
  EXPECT_EQ(copy.GetBodies().Count(), 2);
  EXPECT_EQ(body.GetBodies().Count(), 1);
}

}  // namespace
