// The stage-2 healer's object: what a healer holds after construction on a body or from a part
// file, and copies that never share a list with their original.
#include "tplgy/healing/stage2/ps_healer2.h"

#include <string>
#include <vector>

#include "connector_fixture.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_recorders.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/partition_state.h"
#include "zilktest/test_models.h"

namespace {

using Healer2 = ConnectorSession;

int H2Solid() {
  int body = 0;
  EXPECT_EQ(zilkmil::ImportBrepFile(zilktest::KernelModel("box10.brep").c_str(), &body),
            zilkmil::kResultOk);
  return body;
}

int H2Sheet() {
  int body = 0;
  ZILKMILSpan span;
  span.u_low = 0;
  span.v_low = 0;
  span.u_high = 2;
  span.v_high = 3;
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(zilkmil::testing::Plane(), span, &body),
            zilkmil::kResultOk);
  return body;
}

int H2Wire() {
  ZILKMILLineDef line;
  int curve = 0;
  EXPECT_EQ(ZILKMILCreateLine(&line, &curve), zilkmil::kResultOk);
  int body = 0;
  EXPECT_EQ(ZILKMILCreateWireBodyFromCurve(curve, ZILKMILDomain{0.0, 4.0}, &body),
            zilkmil::kResultOk);
  return body;
}

int H2Dead() {
  int body = H2Solid();
  EXPECT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
  return body;
}

std::vector<int> H2Elements(const ZILKDynamicArray<int>& list) {
  return std::vector<int>(list.begin(), list.end());
}

// Nothing but the body and its type is set by construction.
void H2ExpectFresh(const Ps_Healer2& healer) {
  EXPECT_EQ(healer.ReplacementBody, 0);
  EXPECT_TRUE(healer.ResultBodies.IsEmpty());
  EXPECT_TRUE(healer.GetResultBodies().IsEmpty());
  EXPECT_FALSE(healer.DropBody);
  EXPECT_FALSE(healer.NeedsClean);
  EXPECT_FALSE(healer.HasNoLeftoverFaces());
  EXPECT_EQ(healer.TagSet1.Count(), 0);
  EXPECT_EQ(healer.TagSet2.BucketCount(), 17);
  EXPECT_TRUE(healer.ExcludedFaces.IsEmpty());
  EXPECT_TRUE(healer.AuxTagList1.IsEmpty());
  EXPECT_TRUE(healer.AuxTagList2.IsEmpty());
  EXPECT_EQ(healer.SelfInterxnPoint.u, 0.0);
  EXPECT_EQ(healer.SelfInterxnPoint.v, 0.0);
}

TEST_F(Healer2, ConstructionReadsTheBodyTypeAndKeepsTwoWhenTheQueryFails) {
  const struct {
    const char* name;
    int (*make)();
    int type;
    long assertions;  // the guard reports a failing type query
  } cases[] = {
      {"solid", H2Solid, 2, 0},
      {"sheet", H2Sheet, 4, 0},
      {"wire", H2Wire, 3, 0},
      {"dead tag", H2Dead, 2, 1},
      {"no body", [] { return 0; }, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = c.make();
    const zilktest::AssertionRecorder assertions;
    const Ps_Healer2 healer(body);
    EXPECT_EQ(assertions.Count(), c.assertions);
    EXPECT_EQ(healer.Body, body);
    EXPECT_EQ(healer.BodyType, c.type);
    EXPECT_EQ(healer.GetBodyType(), c.type);
    H2ExpectFresh(healer);
  }
  EXPECT_EQ(Ps_Healer2::MaxEdgeTolerance, 0.1);
  EXPECT_EQ(Ps_Healer2::MinEdgeTolerance, 1e-6);
  EXPECT_EQ(Ps_Healer2::MaxVertexTolerance, 0.1);
}

// A healer with something in every list and set, as a run leaves it.
void H2Fill(Ps_Healer2& healer) {
  healer.ReplacementBody = 77;
  for (int tag : {11, 12}) healer.ResultBodies.Add(tag);
  healer.ExcludedFaces.Add(21);
  healer.AuxTagList1.Add(31);
  healer.AuxTagList2.Add(41);
  healer.TagSet1.Add(51);
  healer.TagSet2.Add(61);
  healer.DropBody = true;
  healer.NeedsClean = true;
  healer.NoLeftoverFaces = true;
  healer.SelfInterxnPoint = ZILKMILUVPoint{0.25, 0.75};
}

// Changes every list and set of the healer.
void H2Change(Ps_Healer2& healer) {
  for (ZILKDynamicArray<int>* list :
       {&healer.ResultBodies, &healer.ExcludedFaces, &healer.AuxTagList1, &healer.AuxTagList2}) {
    if (!list->IsEmpty()) (*list)[0] = -1;
    list->Add(-2);
  }
  healer.TagSet1.Add(-3);
  healer.TagSet2.Add(-4);
}

void H2ExpectFilled(const Ps_Healer2& healer, int body) {
  EXPECT_EQ(healer.Body, body);
  EXPECT_EQ(healer.ReplacementBody, 77);
  EXPECT_EQ(H2Elements(healer.ResultBodies), (std::vector<int>{11, 12}));
  EXPECT_EQ(H2Elements(healer.ExcludedFaces), std::vector<int>{21});
  EXPECT_EQ(H2Elements(healer.AuxTagList1), std::vector<int>{31});
  EXPECT_EQ(H2Elements(healer.AuxTagList2), std::vector<int>{41});
  EXPECT_EQ(healer.TagSet1.Count(), 1);
  EXPECT_TRUE(healer.TagSet1.Contains(51));
  EXPECT_EQ(healer.TagSet2.Count(), 1);
  EXPECT_TRUE(healer.TagSet2.Contains(61));
  EXPECT_TRUE(healer.DropBody);
  EXPECT_TRUE(healer.NeedsClean);
  EXPECT_TRUE(healer.HasNoLeftoverFaces());
  EXPECT_EQ(healer.SelfInterxnPoint.u, 0.25);
  EXPECT_EQ(healer.SelfInterxnPoint.v, 0.75);
}

TEST_F(Healer2, CopiesAndResultListsNeverShareAList) {
  const int body = H2Sheet();
  Ps_Healer2 original(body);
  H2Fill(original);

  {
    // A copy gets every field; changing it and destroying it leave the original intact.
    Ps_Healer2 copy(original);
    H2ExpectFilled(copy, body);
    EXPECT_EQ(copy.GetBodyType(), 4);
    H2Change(copy);
  }
  H2ExpectFilled(original, body);

  {
    // Assignment over a healer of another body: the same, both ways.
    Ps_Healer2 assigned(H2Solid());
    ASSERT_EQ(assigned.BodyType, 2);
    assigned = original;
    H2ExpectFilled(assigned, body);
    EXPECT_EQ(assigned.BodyType, 4);
    H2Change(assigned);
    H2ExpectFilled(original, body);
    assigned = original;
    H2Change(original);
    H2ExpectFilled(assigned, body);
    assigned = assigned;  // self-assignment keeps everything
    H2ExpectFilled(assigned, body);
  }

  // The result list handed to the caller is the caller's own.
  Ps_Healer2 healer(body);
  H2Fill(healer);
  ZILKDynamicArray<int> results = healer.GetResultBodies();
  EXPECT_EQ(H2Elements(results), (std::vector<int>{11, 12}));
  results[0] = 99;
  results.Add(100);
  EXPECT_EQ(H2Elements(healer.ResultBodies), (std::vector<int>{11, 12}));
}

std::u16string H2Wide(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// Saves the parts to a text part file named for the test and deletes them from the session.
std::string H2SaveParts(const char* name, std::vector<int> parts) {
  const std::string path = ::testing::TempDir() + "healer2_" + name + ".x_t";
  ZILKMILFileSaveOpt options;
  EXPECT_EQ(
      ZILKMILSave(static_cast<int>(parts.size()), parts.data(), H2Wide(path).c_str(), &options),
      zilkmil::kResultOk);
  if (!parts.empty()) {
    EXPECT_EQ(ZILKMILDeleteEntity(static_cast<int>(parts.size()), parts.data()),
              zilkmil::kResultOk);
  }
  return path;
}

TEST_F(Healer2, FileConstructorTakesTheFirstPart) {
  const std::string path = H2SaveParts("two_parts", {H2Sheet(), H2Solid()});
  const zilktest::AssertionRecorder assertions;
  const zilktest::PartitionState before(partition_);
  const Ps_Healer2 healer(path.c_str());
  EXPECT_EQ(assertions.Count(), 0);
  EXPECT_EQ(before.NewAllocations(), 0) << "the part list is released";
  const std::vector<int> read = zilktest::BodiesOf(partition_);
  ASSERT_EQ(read.size(), 2u) << "the file's second part stays in the session";
  EXPECT_EQ(healer.Body, read[0]);
  EXPECT_EQ(healer.BodyType, 4) << "the first part saved is the sheet";
  H2ExpectFresh(healer);
  ASSERT_EQ(ZILKMILDeleteEntity(2, read.data()), zilkmil::kResultOk);
}

// No part read (an empty file, a missing file, no name): a healer of no body, and nothing of the
// attempt left in the session.
TEST_F(Healer2, FileWithoutPartGivesAHealerOfNoBody) {
  const std::string empty = H2SaveParts("no_part", {});
  const std::string missing = ::testing::TempDir() + "healer2_missing.x_t";
  const struct {
    const char* name;
    const char* path;
    long assertions;  // a failing read is reported by the guard
  } cases[] = {
      {"file without part", empty.c_str(), 0},
      {"missing file", missing.c_str(), 1},
      {"no name", nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const zilktest::PartitionState before(partition_);
    const zilktest::AssertionRecorder assertions;
    const Ps_Healer2 healer(c.path);
    EXPECT_EQ(assertions.Count(), c.assertions);
    EXPECT_EQ(healer.Body, 0);
    EXPECT_EQ(healer.BodyType, 2);
    H2ExpectFresh(healer);
    EXPECT_TRUE(before.ExactlyAsItWas());
    EXPECT_TRUE(before.NothingLeftBehind());
  }
}

}  // namespace
