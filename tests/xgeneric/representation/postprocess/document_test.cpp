// The whole-document pass by source format, on a document built in the kernel: a root assembly
// placing a crossing wire twice beside a box, and two loose plane sheets that share an edge. The
// IGES pass repairs the wire in both its places and sews the sheets; the STEP pass heals without
// sewing; with no format nothing changes. A body that is both listed and placed is cut only by the
// assembly pass, which keeps its placements.
#include <set>
#include <string>
#include <vector>

#include "dravo/zilk_document.h"
#include "postprocess_parts_fixture.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/heal_recorders.h"

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::AssemblyPlacing;
using zilkmil::testing::V;

class PostprocessDocument : public PostprocessParts {};

TEST_F(PostprocessDocument, TheFormatChoosesTheWholeDocumentPass) {
  struct Row {
    const char* name;
    Gk_Option** on;
    bool listWire;  // the wire part is in the body list too
    int sheets;     // sheet bodies left in the body list
    bool wireRepaired;
  };
  const std::vector<Row> rows = {
      {"no format", nullptr, false, 2, false},
      {"IGES", &Ps_OptionDoc::HealBodyPostProcessIges, false, 1, true},
      {"IGES, the wire listed too", &Ps_OptionDoc::HealBodyPostProcessIges, true, 1, true},
      {"STEP heals without sewing", &Ps_OptionDoc::HealBodyPostProcessStep, false, 2, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (Gk_Option* option : Gk_OptionDoc::fetchOptions(L"")) option->ResetToDefault();
    if (row.on != nullptr) {
      ASSERT_TRUE((*row.on)->SetValue(true).IsSuccess());
    }
    const int wire = CrossingZigzag();
    const int box = MakeBox();
    const int root = AssemblyPlacing({wire, box, wire});
    const std::vector<int> sheets = {testbody::PlaneStripSheet(0, 1),
                                     testbody::PlaneStripSheet(1, 2)};
    ASSERT_NE(root, 0);
    std::vector<int> listed = sheets;
    if (row.listWire) listed.push_back(wire);
    Ps_DocumentTag document(false, true);
    Fill(document, {root}, listed);

    EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessDocument(&document).Code(), 0u);

    ExpectNoInstanceOnADeletedPart();
    EXPECT_EQ(Tags(document.GetAssemblies()), std::vector<int>{root});
    EXPECT_EQ(Alive(wire), !row.wireRepaired);
    const std::vector<int> placed = Placed(root);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[1], box);
    EXPECT_EQ(placed[0], placed[2]) << "both places hold the same part";
    if (row.wireRepaired) {
      ASSERT_EQ(zilkmil::testing::ClassOf(placed[0]), zilkmil::kClassAssembly);
      EXPECT_EQ(Placed(placed[0]).size(), 3u) << "one wire per edge";
      EXPECT_NEAR(EdgeLength(Placed(placed[0])), CrossingZigzagLength(), 1e-9);
    } else {
      EXPECT_EQ(placed[0], wire);
    }
    int listedSheets = 0, faces = 0;
    for (const int body : Tags(document.GetSolids())) {
      EXPECT_TRUE(Alive(body));
      int type = 0;
      ASSERT_EQ(ZILKMILBodyGetType(body, &type), zilkmil::kResultOk);
      if (type != zilkmil::kBodyTypeSheet) continue;
      ++listedSheets;
      faces += static_cast<int>(List(ZILKMILBodyGetFaces, body).size());
    }
    EXPECT_EQ(listedSheets, row.sheets);
    EXPECT_EQ(faces, 2);
    Clear();
  }
  Ps_DocumentTag empty(false, true);
  EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessDocument(&empty).Code(), zilk_result::kFailure);
  EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessDocument(nullptr).Code(), 0u);
}

// A document of another connector, as an outside caller may hand one in: every pass refuses it
// with a failure, fires no task event and leaves the partition as it was, whatever format is on;
// a null document stays no work.
TEST_F(PostprocessDocument, ADocumentOfAnotherConnectorIsRefused) {
  class OtherDocument : public ZILKDocument {
   public:
    const char* GetName() const override { return "OtherDocument"; }
    ZILPResult GetType(ZILKString& type) override {
      type = "OTHER";
      return zilk_result::kSuccess;
    }
  };
  using Utils = ZILKGenericPostprocessUtils;
  using Pass = ZILPResult (*)(ZILKDocument*);
  const struct {
    const char* name;
    Pass pass;
  } passes[] = {
      {"PostProcessBrep", Utils::PostProcessBrep},
      {"PostProcessCatiaV4Brep", Utils::PostProcessCatiaV4Brep},
      {"PostProcessCatiaV5Brep", Utils::PostProcessCatiaV5Brep},
      {"PostProcessStepBrep", Utils::PostProcessStepBrep},
      {"PostProcessVdaBrep", Utils::PostProcessVdaBrep},
      {"PostProcessIgesBrep", Utils::PostProcessIgesBrep},
      {"PostProcessAssembly", Utils::PostProcessAssembly},
      {"PostProcessStepAssembly", Utils::PostProcessStepAssembly},
      {"PostProcessIgesAssembly", Utils::PostProcessIgesAssembly},
      {"PostProcessDocument", Utils::PostProcessDocument},
      {"PostProcessStepDocument", Utils::PostProcessStepDocument},
      {"PostProcessIgesDocument", Utils::PostProcessIgesDocument},
      {"HealDocumentBodies", Utils::HealDocumentBodies},
      {"HealAssemblyParts", Utils::HealAssemblyParts},
      {"HealDocument", Utils::HealDocument},
  };
  ASSERT_TRUE(Ps_OptionDoc::HealBodyPostProcessIges->SetValue(true).IsSuccess());
  ASSERT_TRUE(Ps_OptionDoc::OutPutOnlyValidParts->SetValue(true).IsSuccess());
  const int box = MakeBox();
  ASSERT_NE(box, 0);
  const std::string before = zilkmil::test::DumpPartition(partition_);
  OtherDocument other;
  for (const auto& p : passes) {
    SCOPED_TRACE(p.name);
    zilktest::TaskEventRecorder tasks;
    EXPECT_EQ(p.pass(&other).Code(), zilk_result::kInvalidInput);
    EXPECT_TRUE(tasks.Names().empty());
    EXPECT_EQ(zilkmil::test::DumpPartition(partition_), before);
  }
  Utils::KeepOnlyValidBodies(&other);
  EXPECT_EQ(zilkmil::test::DumpPartition(partition_), before);
}

}  // namespace
