// The document's lists of kernel bodies and assemblies, its native data and the entry points
// that make documents.
#include "tplgy/ps_documenttag.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "dravo/zilk_architecture.h"
#include "util/zilkgenericpartitionmgr.h"
#include "zilktest/file_test_support.h"
#include "zilktest/topology_description.h"

namespace {

using DocumentLists = ConnectorSession;

// Needs no session. Three ways of taking null are fixed here: AddBody refuses it, AppendBody
// reports success but lists nothing, and AddAssembly lists it, so the assembly count becomes 1.
TEST(DocumentTag, NullTagsAreRefusedIgnoredOrListedAsEachOperationSays) {
  Ps_DocumentTag document(false, true);
  EXPECT_FALSE(document.AddBody(nullptr));
  EXPECT_TRUE(document.AppendBody(nullptr));
  EXPECT_EQ(document.GetNumberOfSolids(), 0);
  EXPECT_TRUE(document.AddAssembly(nullptr));
  EXPECT_EQ(document.GetNumberOfAssemblies(), 1);
  // With no solids listed, index 0 is already past the end. It and a negative index both give
  // null.
  EXPECT_EQ(document.GetSolidAt(0), nullptr);
  EXPECT_EQ(document.GetSolidAt(-1), nullptr);
  ZILKString type;
  ASSERT_TRUE(document.GetType(type).IsSuccess());
  EXPECT_EQ(type, ZILKString("GENERIC"));
}

// AddEntity sends a body to the solids and an assembly to the assemblies. A face or the tag 0
// belongs to neither list and is refused.
TEST_F(DocumentLists, EntitiesAreSortedByClass) {
  const int body = zilkmil::testing::MakeBox();
  ASSERT_NE(body, 0);
  int assembly = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  int n = 0;
  int* faces = nullptr;
  ASSERT_EQ(ZILKMILBodyGetFaces(body, &n, &faces), zilkmil::kResultOk);
  const int face = faces[0];
  // The kernel allocated the array, so the caller releases it, after the one tag needed has been
  // copied.
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, faces);

  Ps_DocumentTag document(true, false);
  EXPECT_TRUE(document.AddEntity(body));
  EXPECT_TRUE(document.AddEntity(assembly));
  EXPECT_FALSE(document.AddEntity(face));
  EXPECT_FALSE(document.AddEntity(0));
  EXPECT_EQ(Ps_TagValue(document.GetSolidAt(0)), body);
  EXPECT_EQ(Ps_TagValue(document.GetRootAssembly()), assembly);

  // Native data: bodies first, then assemblies; other names are refused.
  ZILKDynamicArray<int> tags;
  // The array travels as an untyped pointer, so the compiler cannot check that it is a list of
  // tags.
  void* data = &tags;
  ASSERT_TRUE(document.GetNativeDocument(data, ZILKString("ZILKEntities")).IsSuccess());
  ASSERT_EQ(tags.Count(), 2);
  EXPECT_EQ(tags[0], body);
  EXPECT_EQ(tags[1], assembly);
  EXPECT_EQ(document.GetNativeDocument(data, ZILKString("Other")).Code(), zilk_result::kFailure);
  // A refused name must leave the list already filled untouched.
  EXPECT_EQ(tags.Count(), 2);

  // Copies list the same entities in new lists.
  Ps_DocumentTag copy(document);
  // Emptying the original shows that the copy has its own list: a shared one would now count 0
  // instead of 1.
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
      // The inner block destroys the document before the kernel is asked whether the body still
      // exists.
      Ps_DocumentTag document(true, false);
      ASSERT_TRUE(document.AddEntity(body));
      document.SetNativeDocumentCaptive(c.captive);
    }
    ZILKMILLogical live = 0;
    ASSERT_EQ(ZILKMILIsEntity(body, &live), zilkmil::kResultOk);
    EXPECT_EQ(live == 1, c.survives) << c.captive;
    if (live == 1) {
      // A body that outlived its document is deleted here, so it does not linger into the next
      // case.
      ASSERT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
    }
  }
}

// Startup must restore the hook from the framework's backup pointer even when it finds null there.
// The shutdown balances this start.
TEST(DocumentEntry, StartupPutsTheFrameworksArchitectureHookBack) {
  ZILKArchitecture_fct = nullptr;  // a host replaced it
  ASSERT_EQ(ConnectorStartup(), 0);
  EXPECT_EQ(ZILKArchitecture_fct, ZILKArchitecture_fctBackup);
  ASSERT_EQ(ConnectorShutdown(), 0);
}

TEST(DocumentEntry, NoOutPointerGetsNoDocument) {
  EXPECT_EQ(CreateSourceDocument(nullptr), static_cast<int>(zilk_result::kNullArgument));
  // The manager is shared by the whole process, so the loop resets it until no run is counted and
  // later tests start from zero.
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  while (manager.GetRunCount() > 0) (void)manager.ResetPartition();
}

}  // namespace
