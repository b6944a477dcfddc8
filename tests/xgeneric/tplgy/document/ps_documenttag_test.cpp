// The document's lists of kernel bodies and assemblies, its native data and the entry points
// that make documents.
#include "tplgy/document/ps_documenttag.h"

#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "dravo/zilk_architecture.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "util/partitions/zilkgenericpartitionmgr.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/topology_description.h"

namespace {

using DocumentLists = ConnectorSession;

TEST(DocumentTag, NullTagsAreRefusedIgnoredOrListedAsEachOperationSays) {
  Ps_DocumentTag document(false, true);
  EXPECT_FALSE(document.AddBody(nullptr));
  // A null body is reported as success here but not stored, so the count stays 0; AddBody signals
  // the same input with false.
  EXPECT_TRUE(document.AppendBody(nullptr));
  EXPECT_EQ(document.GetNumberOfSolids(), 0);
  // The assembly list does store the null, so its count of 1 doesn't promise a usable entry.
  EXPECT_TRUE(document.AddAssembly(nullptr));
  EXPECT_EQ(document.GetNumberOfAssemblies(), 1);
  // With no bodies listed, index 0 is already past the end and -1 lies before the start; both give
  // null, so callers must check the result.
  EXPECT_EQ(document.GetSolidAt(0), nullptr);
  EXPECT_EQ(document.GetSolidAt(-1), nullptr);
  ZILKString type;
  ASSERT_TRUE(document.GetType(type).IsSuccess());
  EXPECT_EQ(type, ZILKString("GENERIC"));
}

TEST_F(DocumentLists, EntitiesAreSortedByClass) {
  const int body = zilkmil::testing::MakeBox();
  ASSERT_NE(body, 0);
  int assembly = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  int n = 0;
  int* faces = nullptr;
  ASSERT_EQ(ZILKMILBodyGetFaces(body, &n, &faces), zilkmil::kResultOk);
  const int face = faces[0];
  // The kernel allocated this array, so it has to be released through the kernel, and only after
  // the face tag has been copied out.
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, faces);

  Ps_DocumentTag document(true, false);
  // AddEntity takes a bare kernel tag and picks the list from the entity's class. A face is a live
  // entity but fits neither list, so it gets the same false as tag 0.
  EXPECT_TRUE(document.AddEntity(body));
  EXPECT_TRUE(document.AddEntity(assembly));
  EXPECT_FALSE(document.AddEntity(face));
  EXPECT_FALSE(document.AddEntity(0));
  EXPECT_EQ(Ps_TagValue(document.GetSolidAt(0)), body);
  EXPECT_EQ(Ps_TagValue(document.GetRootAssembly()), assembly);

  // Native data: bodies first, then assemblies; other names are refused.
  ZILKDynamicArray<int> tags;
  // The call takes an untyped pointer, so the caller must point it at an integer array when asking
  // for ZILKEntities.
  void* data = &tags;
  ASSERT_TRUE(document.GetNativeDocument(data, ZILKString("ZILKEntities")).IsSuccess());
  ASSERT_EQ(tags.Count(), 2);
  EXPECT_EQ(tags[0], body);
  EXPECT_EQ(tags[1], assembly);
  EXPECT_EQ(document.GetNativeDocument(data, ZILKString("Other")).Code(), zilk_result::kFailure);
  EXPECT_EQ(tags.Count(), 2);

  // Copies list the same entities in new lists.
  Ps_DocumentTag copy(document);
  // Emptying the original after the copy was made shows the lists are separate: the copy still
  // counts 1 body.
  document.EmptyBodyVector();
  EXPECT_EQ(copy.GetNumberOfSolids(), 1);
  EXPECT_TRUE(copy.IsSourceDocument());
}

TEST_F(DocumentLists, ACaptiveDocumentDeletesItsBodiesOthersLeaveThem) {
  const struct {
    bool captive;
    bool survives;
  } cases[] = {{false, true}, {true, false}};
  for (const auto& c : cases) {
    const int body = zilkmil::testing::MakeBox();
    ASSERT_NE(body, 0);
    {
      // The inner scope makes the document's destructor run before the kernel is asked whether the
      // body is still live.
      Ps_DocumentTag document(true, false);
      ASSERT_TRUE(document.AddEntity(body));
      document.SetNativeDocumentCaptive(c.captive);
    }
    ZILKMILLogical live = 0;
    ASSERT_EQ(ZILKMILIsEntity(body, &live), zilkmil::kResultOk);
    EXPECT_EQ(live == 1, c.survives) << c.captive;
    // A body that outlived its document belongs to the test, which deletes it so it doesn't stay
    // in the session.
    if (live == 1) {
      ASSERT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
    }
  }
}

// Tags come back in list order with repeats kept, so comparing the vectors checks order and
// duplicates as well as membership.
std::vector<int> DocBodiesOf(const Ps_DocumentTag& document) {
  std::vector<int> tags;
  for (Ps_BodyTag* body : document.GetSolids()) tags.push_back(Ps_TagValue(body));
  return tags;
}

std::vector<int> DocAssembliesOf(const Ps_DocumentTag& document) {
  std::vector<int> tags;
  for (Ps_AssemblyTag* assembly : document.GetAssemblies()) tags.push_back(Ps_TagValue(assembly));
  return tags;
}

// Resetting replaces the bodies and adds to the assemblies; what is neither is dropped.
TEST_F(DocumentLists, ResetEntitiesReplacesTheBodiesAndAddsTheAssemblies) {
  const int oldBody = zilkmil::testing::MakeBox();
  const int oldAssembly = zilkmil::testing::AssemblyPlacing({oldBody});
  const int body1 = zilkmil::testing::MakeBox();
  const int body2 = zilkmil::testing::MakeBox();
  const int assembly1 = zilkmil::testing::AssemblyPlacing({body1});
  const int assembly2 = zilkmil::testing::AssemblyPlacing({});
  ASSERT_NE(oldAssembly, 0);
  ASSERT_NE(assembly1, 0);
  ASSERT_NE(assembly2, 0);
  const std::vector<int> faces = zilkmil::testing::ListOf(ZILKMILBodyGetFaces, body1);
  ASSERT_FALSE(faces.empty());

  Ps_DocumentTag document(false, true);
  ASSERT_TRUE(document.AddEntity(oldBody));
  ASSERT_TRUE(document.AddEntity(oldAssembly));
  ZILKDynamicArray<int> tags;
  // Bodies and assemblies are interleaved with a face and a 0 to show that each list keeps the
  // input order of its own class: body1, body2 and assembly1, assembly2.
  for (int tag : {body1, assembly1, faces[0], body2, 0, assembly2}) tags.Add(tag);
  document.ResetEntities(tags);
  EXPECT_EQ(DocBodiesOf(document), (std::vector<int>{body1, body2}));
  // The earlier assembly stays in front of the two new ones, while oldBody has left the body list.
  EXPECT_EQ(DocAssembliesOf(document), (std::vector<int>{oldAssembly, assembly1, assembly2}));

  // Emptying the lists leaves the entities in the session.
  document.EmptyAssemblyVector();
  EXPECT_EQ(document.GetRootAssembly(), nullptr);
  EXPECT_EQ(document.GetNumberOfSolids(), 2);
  // Refills the assembly list so that the clear below has entries to remove from both lists: two
  // bodies and one assembly.
  EXPECT_TRUE(document.AddEntity(assembly2));
  EXPECT_TRUE(document.ClearAssembliesAndBodies());
  EXPECT_EQ(document.GetNumberOfSolids(), 0);
  EXPECT_EQ(document.GetNumberOfAssemblies(), 0);
  // The document was not made captive, so even oldBody, which the reset dropped from the list,
  // must still be live.
  for (int tag : {oldBody, body1, body2, oldAssembly, assembly1, assembly2}) {
    ZILKMILLogical live = 0;
    ASSERT_EQ(ZILKMILIsEntity(tag, &live), zilkmil::kResultOk);
    EXPECT_EQ(live, 1) << tag;
  }
}

// The parts an assembly places directly go to the body list, sub-assemblies included, each once.
TEST_F(DocumentLists, AppendAssemblyPartsListsTheDirectParts) {
  const int body = zilkmil::testing::MakeBox();
  const int deep = zilkmil::testing::MakeBox();
  const int sub = zilkmil::testing::AssemblyPlacing({deep});
  // The same body is placed twice to check for repeats, and deep is reachable only through sub, to
  // check that the walk stops at the first level.
  const int top = zilkmil::testing::AssemblyPlacing({body, sub, body});
  ASSERT_NE(top, 0);
  // After the deletion the variable still holds the old tag value, which gives a non-null assembly
  // tag with no entity behind it.
  int gone = zilkmil::testing::AssemblyPlacing({});
  ASSERT_EQ(ZILKMILDeleteEntity(1, &gone), zilkmil::kResultOk);

  Ps_DocumentTag document(false, true);
  EXPECT_FALSE(document.AppendAssemblyParts(nullptr));
  // deep is listed beforehand, so its place at the front of the result comes from this call and
  // shows that existing entries are kept.
  ASSERT_TRUE(document.AppendBody(Ps_TagPointer<Ps_BodyTag>(deep)));
  EXPECT_TRUE(document.AppendAssemblyParts(Ps_TagPointer<Ps_AssemblyTag>(top)));
  EXPECT_EQ(DocBodiesOf(document), (std::vector<int>{deep, body, sub}));
  EXPECT_EQ(document.GetNumberOfAssemblies(), 0);

  // An assembly the kernel cannot list is a failure, and adds nothing.
  const long asserted = Gk_ErrMgr::assertionCount();
  EXPECT_FALSE(document.AppendAssemblyParts(Ps_TagPointer<Ps_AssemblyTag>(gone)));
  EXPECT_EQ(document.GetNumberOfSolids(), 3);
  // The kernel failure raises exactly one assertion, besides the false returned to the caller.
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), asserted + 1);
}

TEST(DocumentEntry, StartupPutsTheFrameworksArchitectureHookBack) {
  ZILKArchitecture_fct = nullptr;  // a host replaced it
  ASSERT_EQ(ConnectorStartup(), 0);
  EXPECT_EQ(ZILKArchitecture_fct, ZILKArchitecture_fctBackup);
  ASSERT_EQ(ConnectorShutdown(), 0);
}

TEST(DocumentEntry, NoOutPointerGetsNoDocument) {
  EXPECT_EQ(CreateSourceDocument(nullptr), static_cast<int>(zilk_result::kNullArgument));
  // The partition manager is a single shared instance, so any run still counted is reset here to
  // keep it from reaching later tests.
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  while (manager.GetRunCount() > 0) (void)manager.ResetPartition();
}

}  // namespace
