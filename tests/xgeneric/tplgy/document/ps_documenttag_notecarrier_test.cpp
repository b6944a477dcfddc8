// The document's note carrier: one marked point body at the origin, listed once, with a new group
// per call; parameter notes on the groups travel through the document's file; a kernel failure
// on the way answers failure with group 0 and leaves the partition as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "dravo/zilk_document.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attribread.h"
#include "xgeneric/ps_attpmi.h"
#include "xgeneric/zilkgenericmfgattributetransfer.h"
#include "zilkbase/zilk_file.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_queries.h"

namespace {

using zilkmil::testing::ListOf;

int NoteTagOf(const Ps_BodyTag* body) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(body));
}

class NoteCarrier : public TopologySession {
 protected:
  std::vector<int> PartitionBodies() const { return ListOf(ZILKMILPartitionAskBodies, partition_); }

  static ZILKDocumentHandle Document(bool source, const std::string& path) {
    ZILKDocumentHandle doc(new Ps_DocumentTag(source, !source));
    EXPECT_TRUE(
        doc->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())))).IsSuccess());
    return doc;
  }
  static Ps_DocumentTag* Tag(const ZILKDocumentHandle& doc) {
    return static_cast<Ps_DocumentTag*>(doc.Get());
  }
};

TEST_F(NoteCarrier, TwoCallsMakeOneMarkedPointBodyListedOnceAndTwoGroups) {
  Ps_DocumentTag doc(false, true);
  const int part = MakeBox();
  ASSERT_TRUE(doc.AddEntity(part));
  const std::vector<int> before = PartitionBodies();

  int first = -1, second = -1;
  ASSERT_TRUE(doc.CreateDummyGroupAndAssociatedPointBody(first).IsSuccess());
  ASSERT_TRUE(doc.CreateDummyGroupAndAssociatedPointBody(second).IsSuccess());
  EXPECT_GT(first, 0);
  EXPECT_GT(second, 0);
  EXPECT_NE(first, second);

  const std::vector<int> after = PartitionBodies();
  ASSERT_EQ(after.size(), before.size() + 1) << "one point body for both groups";
  ASSERT_EQ(doc.GetNumberOfSolids(), 2);
  EXPECT_EQ(NoteTagOf(doc.GetSolidAt(0)), part);
  const int carrier = NoteTagOf(doc.GetSolidAt(1));
  EXPECT_EQ(after.back(), carrier);

  int type = -1;
  ASSERT_EQ(ZILKMILBodyGetType(carrier, &type), zilkmil::kResultOk);
  EXPECT_EQ(type, zilkmil::kBodyTypeMinimum);
  ZILKMILBox box;
  box.x_low = box.y_low = box.z_low = 1.0;
  ASSERT_EQ(ZILKMILBounds(carrier, &box), zilkmil::kResultOk);
  for (double bound : {box.x_low, box.y_low, box.z_low, box.x_high, box.y_high, box.z_high}) {
    EXPECT_NEAR(bound, 0.0, 1e-9) << "the point lies at the origin";
  }
  bool marked = false;
  EXPECT_TRUE(ZILKGenericMfgAttributeTransfer::GetAttMIPointBody(carrier, marked));
  EXPECT_TRUE(marked);
  EXPECT_EQ(GroupsOf(carrier), (std::vector<int>{first, second}));
  for (int group : {first, second}) {
    EXPECT_EQ(zilkmil::testing::ClassOf(group), zilkmil::kClassGroup);
  }

  // Taking the carrier again lists it no second time; tags below 1 are refused.
  EXPECT_TRUE(doc.SetDummyPointBody(carrier));
  EXPECT_FALSE(doc.SetDummyPointBody(0));
  EXPECT_FALSE(doc.SetDummyPointBody(-4));
  EXPECT_EQ(doc.GetNumberOfSolids(), 2);
}

// A body given to the document becomes the carrier: the next group is made on it, and no point
// body is made.
TEST_F(NoteCarrier, GivenBodyCarriesTheNextGroups) {
  Ps_DocumentTag doc(false, true);
  const int body = MakeBox();
  ASSERT_TRUE(doc.SetDummyPointBody(body));
  ASSERT_TRUE(doc.SetDummyPointBody(body));
  EXPECT_EQ(doc.GetNumberOfSolids(), 1);
  const std::vector<int> before = PartitionBodies();
  int group = 0;
  ASSERT_TRUE(doc.CreateDummyGroupAndAssociatedPointBody(group).IsSuccess());
  EXPECT_EQ(GroupsOf(body), std::vector<int>{group});
  EXPECT_EQ(PartitionBodies(), before);
}

// A feature's parameter notes kept on the groups come back from the document's file, on groups
// of the marked point body that the file lists.
TEST_F(NoteCarrier, ParameterNotesOnTheGroupsReadBackAfterSaveAndRead) {
  zilkmil::testing::TempFolder folder;
  const std::string path = folder.File("notes.x_t");
  struct Note {
    ZILKString name;
    ZILKString value;
    int type;
  } notes[] = {{L"Depth", L"12.5", 2}, {L"Thread \u00d8", L"M6\u00d71", 5}};
  {
    ZILKDocumentHandle target = Document(false, path);
    for (const Note& note : notes) {
      int group = 0;
      ASSERT_TRUE(Tag(target)->CreateDummyGroupAndAssociatedPointBody(group).IsSuccess());
      ASSERT_TRUE(Ps_AttNote::Instance().Set(group, note.name, note.value, note.type));
    }
    ASSERT_TRUE(target->DoSave().IsSuccess());
  }

  ZILKDocumentHandle source = Document(true, path);
  ASSERT_TRUE(source->DoLoadHeader().IsSuccess());
  ASSERT_EQ(Tag(source)->GetNumberOfSolids(), 1);
  const int carrier = NoteTagOf(Tag(source)->GetSolidAt(0));
  bool marked = false;
  EXPECT_TRUE(ZILKGenericMfgAttributeTransfer::GetAttMIPointBody(carrier, marked));
  EXPECT_TRUE(marked);
  const std::vector<int> groups = GroupsOf(carrier);
  ASSERT_EQ(groups.size(), std::size(notes));
  const int def = Ps_AttNote::Instance().GetAttribDef();
  for (size_t i = 0; i < groups.size(); ++i) {
    SCOPED_TRACE(i);
    ZILKString name, value;
    int type = -1;
    EXPECT_TRUE(Ps_AttribRead::Unicode(groups[i], def, 0, name));
    EXPECT_TRUE(Ps_AttribRead::Unicode(groups[i], def, 1, value));
    EXPECT_TRUE(Ps_AttribRead::Integer(groups[i], def, 2, type));
    EXPECT_EQ(name, notes[i].name);
    EXPECT_EQ(value, notes[i].value);
    EXPECT_EQ(type, notes[i].type);
  }
}

// A kernel call that fails on the way: failure, group 0, the partition as it was before the
// call, the document's list unchanged; the next call without the failure succeeds.
TEST_F(NoteCarrier, KernelFailureLeavesNothingBehind) {
  struct Case {
    const char* function;
    bool carrierExists;  // the failing call is the document's second
  } cases[] = {{"ZILKMILCreatePoint", false},
               {"ZILKMILCreatePointMinimumBody", false},
               {"ZILKMILGroupCreateFromEntities", false},
               {"ZILKMILGroupCreateFromEntities", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + (c.carrierExists ? " (second call)" : ""));
    Ps_DocumentTag doc(false, true);
    doc.SetNativeDocumentCaptive(false);
    int group = 0;
    if (c.carrierExists) {
      ASSERT_TRUE(doc.CreateDummyGroupAndAssociatedPointBody(group).IsSuccess());
    }
    const int listed = doc.GetNumberOfSolids();
    const std::string store = zilkmil::test::DumpPartition(partition_);
    const size_t allocations = zilkmil::LiveAllocationCount();

    zilkmil::test::InjectResult(c.function, zilkmil::kResultFailure);
    group = 77;
    EXPECT_EQ(doc.CreateDummyGroupAndAssociatedPointBody(group).Code(), 0x1000001u);
    EXPECT_EQ(group, 0);
    EXPECT_EQ(zilkmil::test::DumpPartition(partition_), store);
    EXPECT_EQ(doc.GetNumberOfSolids(), listed);
    EXPECT_EQ(zilkmil::LiveAllocationCount(), allocations);

    ASSERT_TRUE(doc.CreateDummyGroupAndAssociatedPointBody(group).IsSuccess());
    EXPECT_GT(group, 0);
    ASSERT_EQ(doc.GetNumberOfSolids(), 1);
    EXPECT_EQ(GroupsOf(NoteTagOf(doc.GetSolidAt(0))).size(), c.carrierExists ? 2u : 1u);
    const int carrier = NoteTagOf(doc.GetSolidAt(0));
    EXPECT_EQ(ZILKMILDeleteEntity(1, &carrier), zilkmil::kResultOk);
  }
}

}  // namespace
