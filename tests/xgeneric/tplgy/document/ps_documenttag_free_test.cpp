// What a document leaves in the kernel session when it goes: a captive document deletes its
// bodies and its assemblies with their trees, every other document leaves them, a copy never
// deletes them again, and the native-region records on faces go either way.
#include <functional>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tag_walk.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodycache.h"
#include "tplgy/tags/ps_bodytag.h"
#include "util/attributes/ps_attent.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_queries.h"

namespace {

// Each case works in a partition of its own, so that "nothing left" means an empty partition.
class DocFreeEntities : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    ASSERT_EQ(ZILKMILPartitionCreateEmpty(&scratch_), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILPartitionSetCurrent(scratch_), zilkmil::kResultOk);
  }
  void TearDown() override {
    EXPECT_EQ(ZILKMILPartitionSetCurrent(partition_), zilkmil::kResultOk);
    ConnectorSession::TearDown();
  }
  std::vector<int> Bodies() const {
    return zilkmil::testing::ListOf(ZILKMILPartitionAskBodies, scratch_);
  }
  std::vector<int> Assemblies() const {
    return zilkmil::testing::ListOf(ZILKMILPartitionAskAssemblies, scratch_);
  }

  int scratch_ = 0;
};

// What a case lists in its document (the kernel entities it made may be more).
struct DocListed {
  std::vector<int> bodies;
  std::vector<int> assemblies;
};

struct DocShapeCase {
  const char* name;
  std::function<DocListed()> build;
};

const DocShapeCase kDocShapes[] = {
    // Bodies listed and placed by the listed assembly: the bodies must not be handed to the
    // kernel twice (once alone, once with the tree).
    {"assembly placing the listed bodies",
     [] {
       const int a = zilkmil::testing::MakeBox();
       const int b = zilkmil::testing::MakeBox();
       return DocListed{{a, b}, {zilkmil::testing::AssemblyPlacing({a, b, a})}};
     }},
    // Two listed roots sharing a sub-assembly, and the sub-assembly listed as well.
    {"roots sharing a listed sub-assembly",
     [] {
       const int body = zilkmil::testing::MakeBox();
       const int other = zilkmil::testing::MakeBox();
       const int sub = zilkmil::testing::AssemblyPlacing({body});
       return DocListed{
           {body},
           {zilkmil::testing::AssemblyPlacing({sub, other}),
            zilkmil::testing::AssemblyPlacing({sub}), sub, zilkmil::testing::AssemblyPlacing({})}};
     }},
    // A part assembly listed with the bodies (as the parts of an assembly are appended) goes too.
    {"a sub-assembly in the body list",
     [] {
       const int body = zilkmil::testing::MakeBox();
       const int sub = zilkmil::testing::AssemblyPlacing({body});
       return DocListed{{sub, body}, {}};
     }},
    // A listed body that was deleted elsewhere keeps nothing else alive.
    {"a listed body already deleted",
     [] {
       const int gone = zilkmil::testing::MakeBox();
       const int kept = zilkmil::testing::MakeBox();
       EXPECT_EQ(ZILKMILDeleteEntity(1, &gone), zilkmil::kResultOk);
       return DocListed{{gone, kept}, {zilkmil::testing::AssemblyPlacing({kept})}};
     }},
};

TEST_F(DocFreeEntities, ACaptiveDocumentLeavesNothingOthersLeaveEverything) {
  for (const DocShapeCase& shape : kDocShapes) {
    for (const bool captive : {false, true}) {
      SCOPED_TRACE(std::string(shape.name) + (captive ? ", captive" : ", not captive"));
      const DocListed listed = shape.build();
      const std::vector<int> bodies = Bodies();
      const std::vector<int> assemblies = Assemblies();
      ASSERT_FALSE(bodies.empty());
      Gk_ErrMgr::resetCounters();
      zilkmil::test::ClearInjections();
      {
        Ps_DocumentTag document(true, false);
        for (int body : listed.bodies)
          ASSERT_TRUE(document.AddBody(Ps_TagPointer<Ps_BodyTag>(body)));
        for (int assembly : listed.assemblies)
          ASSERT_TRUE(document.AddAssembly(Ps_TagPointer<Ps_AssemblyTag>(assembly)));
        document.SetNativeDocumentCaptive(captive);
      }
      EXPECT_EQ(Gk_ErrMgr::assertionCount(), 0) << "the kernel refused a deletion";
      if (captive) {
        EXPECT_TRUE(Bodies().empty());
        EXPECT_TRUE(Assemblies().empty());
        EXPECT_EQ(zilkmil::test::CallCount("ZILKMILDeleteEntity"), 1);
        continue;
      }
      EXPECT_EQ(Bodies(), bodies);
      EXPECT_EQ(Assemblies(), assemblies);
      EXPECT_EQ(zilkmil::test::CallCount("ZILKMILDeleteEntity"), 0);
      // Clean up for the captive run of the same shape.
      std::vector<int> all = assemblies;
      all.insert(all.end(), bodies.begin(), bodies.end());
      ASSERT_EQ(ZILKMILDeleteEntity(static_cast<int>(all.size()), all.data()), zilkmil::kResultOk);
    }
  }
}

// The copy of a captive document lists the same entities; only one of the two deletes them,
// whichever goes first.
TEST_F(DocFreeEntities, ACopyOfACaptiveDocumentDeletesNothingAgain) {
  for (const bool copyGoesFirst : {true, false}) {
    SCOPED_TRACE(copyGoesFirst ? "copy destroyed first" : "original destroyed first");
    const int a = zilkmil::testing::MakeBox();
    const int b = zilkmil::testing::MakeBox();
    const int assembly = zilkmil::testing::AssemblyPlacing({a, b});
    ASSERT_NE(assembly, 0);
    Gk_ErrMgr::resetCounters();
    zilkmil::test::ClearInjections();

    auto* original = new Ps_DocumentTag(true, false);
    ASSERT_TRUE(original->AddBody(Ps_TagPointer<Ps_BodyTag>(a)));
    ASSERT_TRUE(original->AddBody(Ps_TagPointer<Ps_BodyTag>(b)));
    ASSERT_TRUE(original->AddAssembly(Ps_TagPointer<Ps_AssemblyTag>(assembly)));
    original->SetNativeDocumentCaptive(true);
    auto* copy = new Ps_DocumentTag(*original);
    EXPECT_FALSE(copy->GetNativeDocumentCaptive());
    EXPECT_TRUE(original->GetNativeDocumentCaptive());
    EXPECT_EQ(copy->GetNumberOfSolids(), 2);
    EXPECT_EQ(copy->GetNumberOfAssemblies(), 1);

    delete (copyGoesFirst ? copy : original);
    if (copyGoesFirst) {
      EXPECT_EQ(Bodies().size(), 2u) << "the copy does not own the entities";
      EXPECT_EQ(Assemblies().size(), 1u);
    }
    delete (copyGoesFirst ? original : copy);

    EXPECT_TRUE(Bodies().empty());
    EXPECT_TRUE(Assemblies().empty());
    EXPECT_EQ(zilkmil::test::CallCount("ZILKMILDeleteEntity"), 1);
    EXPECT_EQ(Gk_ErrMgr::assertionCount(), 0) << "the kernel refused a deletion";
  }
}

// With the native-region option on, the faces' records go whether or not the body stays; with it
// off they stay with the body.
TEST_F(DocFreeEntities, NativeRegionRecordsGoWithTheDocumentWhenTheOptionIsOn) {
  Gk_Option* option = Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_UseNativeRegion);
  ASSERT_NE(option, nullptr);
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "option on" : "option off");
    ASSERT_TRUE(option->SetValue(on).IsSuccess());
    int body = 0;
    ASSERT_EQ(zilkmil::ImportBrepFile(tag_walk::KernelSample("box10.brep").c_str(), &body),
              zilkmil::kResultOk);
    const std::vector<int> faces = zilkmil::testing::ListOf(ZILKMILBodyGetFaces, body);
    ASSERT_EQ(faces.size(), 6u);
    int surface = 0;
    ASSERT_EQ(ZILKMILFaceGetSurface(faces[0], &surface), zilkmil::kResultOk);
    for (int face : faces) {
      ZILKDynamicArray<int> record;
      record.Add(1);
      record.Add(surface);
      ASSERT_TRUE(Ps_AttEnt::SetIntegers(face, record));
    }
    {
      Ps_DocumentTag document;
      document.SetNativeDocumentCaptive(false);
      ASSERT_TRUE(document.AddBody(Ps_TagPointer<Ps_BodyTag>(body)));
      // A dead tag in the list is passed over.
      ASSERT_TRUE(document.AddBody(Ps_TagPointer<Ps_BodyTag>(body + 100000)));
    }
    ZILKMILLogical live = 0;
    ASSERT_EQ(ZILKMILIsEntity(body, &live), zilkmil::kResultOk);
    EXPECT_EQ(live, 1);
    for (int face : faces) {
      ZILKDynamicArray<int> left;
      EXPECT_EQ(Ps_AttEnt::GetIntegers(face, left), !on);
    }
    ASSERT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
  }
}

TEST_F(DocFreeEntities, DestroyingADocumentEmptiesTheBodyCaches) {
  const int body = zilkmil::testing::MakeBox();
  ASSERT_NE(body, 0);
  {
    Ps_DocumentTag document;
    ASSERT_TRUE(document.AddBody(Ps_TagPointer<Ps_BodyTag>(body)));
    document.FillCache();
    ASSERT_NE(ZILKPSBodyCache::Find(body), nullptr);
  }
  EXPECT_EQ(ZILKPSBodyCache::Find(body), nullptr);
  EXPECT_EQ(Bodies().size(), 1u) << "a document that is not captive leaves its body";
}

}  // namespace
