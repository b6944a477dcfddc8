// The assembly importer on a STEP file written from an XCAF document made in code: a block placed
// five times under three sub-assemblies of a top assembly, and a free sphere beside them, read by
// the peer connector and translated into a GENERIC document. The block is translated once, its
// five instances place that one body where the source places it, the names arrive, the sphere is
// a body of the target; saved and read back, the tree is the same.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <set>
#include <string>
#include <vector>

#include "../../../platform/peer/peer_xcaf_fixture.h"
#include "assembly_importer_fixture.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "zilkbase/zilk_file.h"
#include "zilktest/engine_allocations.h"

namespace {

using asm_import::Leaf;
using asm_import::Placement;

ZILKFileHandle FileAt(const std::string& path) {
  return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
}

Placement PlacementOf(const gp_Trsf& trsf) {
  Placement p{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) p[r][c] = trsf.Value(r + 1, c + 1);
  }
  return p;
}

// The source: where each block instance stands from the top, and the names given.
struct StepAssembly {
  std::vector<gp_Trsf> blocks;  // composed placements of the five block instances
  std::set<std::string> instanceNames;
};

StepAssembly WriteAssembly(const std::string& path) {
  StepAssembly made;
  Handle(TDocStd_Document) document = peer_xcaf::NewDocument();
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  const TDF_Label block = shapes->AddShape(BRepPrimAPI_MakeBox(10, 6, 4).Shape(), Standard_False);
  peer_xcaf::Name(block, "Block");
  const TDF_Label top = shapes->NewShape();
  peer_xcaf::Name(top, "Top");
  const char* subs[] = {"SubA", "SubB", "SubC"};
  const int counts[] = {2, 2, 1};
  for (int s = 0; s < 3; ++s) {
    const TDF_Label sub = shapes->NewShape();
    peer_xcaf::Name(sub, subs[s]);
    const gp_Trsf subPlace =
        peer_xcaf::Move(0.4 * (s + 1), gp_Dir(0, 0.3 * s, 1), gp_Vec(30.0 * s, -5.0 + s, 2.5));
    for (int b = 0; b < counts[s]; ++b) {
      const gp_Trsf blockPlace =
          peer_xcaf::Move(-0.7 + b, gp_Dir(1, b, 0.5), gp_Vec(0.25 + 12.0 * b, 3.0 * s, -1.5));
      const std::string name = std::string(subs[s]) + "-Block" + std::to_string(b + 1);
      peer_xcaf::Name(shapes->AddComponent(sub, block, TopLoc_Location(blockPlace)), name.c_str());
      made.instanceNames.insert(name);
      made.blocks.push_back(subPlace * blockPlace);
    }
    const std::string subName = std::string(subs[s]) + "-1";
    peer_xcaf::Name(shapes->AddComponent(top, sub, TopLoc_Location(subPlace)), subName.c_str());
    made.instanceNames.insert(subName);
  }
  shapes->UpdateAssemblies();
  peer_xcaf::Name(
      shapes->AddShape(BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, -50), 4).Shape(), Standard_False),
      "Loose");
  EXPECT_TRUE(peer_xcaf::WriteStep(document, path));
  peer_xcaf::Close(document);
  return made;
}

// Every placed body of the document's assemblies, with its placement from the top.
std::vector<Leaf> LeavesOf(Ps_DocumentTag& document) {
  std::vector<Leaf> leaves;
  for (Ps_AssemblyTag* assembly : document.GetAssemblies()) {
    asm_import::WalkTree(Ps_TagValue(assembly), asm_import::Identity(), leaves);
  }
  return leaves;
}

// The instance names of the document's trees.
void NamesOf(int assembly, std::set<std::string>& names) {
  for (int instance : zilkmil::testing::ListOf(ZILKMILAssemblyGetInstances, assembly)) {
    const std::string name = asm_import::NameOf(instance);
    if (!name.empty()) names.insert(name);
    ZILKMILInstanceDef data;
    ASSERT_EQ(ZILKMILInstanceGetData(instance, &data), zilkmil::kResultOk);
    int kind = 0;
    ASSERT_EQ(ZILKMILEntityGetClass(data.part, &kind), zilkmil::kResultOk);
    if (kind == zilkmil::kClassAssembly) NamesOf(data.part, names);
  }
}

// Each source block placement is matched by one leaf within 1e-9.
void ExpectPlacements(const std::vector<Leaf>& leaves, const StepAssembly& source) {
  ASSERT_EQ(leaves.size(), source.blocks.size());
  std::vector<bool> taken(leaves.size(), false);
  for (const gp_Trsf& block : source.blocks) {
    const Placement want = PlacementOf(block);
    bool found = false;
    for (size_t i = 0; i < leaves.size() && !found; ++i) {
      if (taken[i] || asm_import::Distance(leaves[i].placement, want) > 1e-9) continue;
      taken[i] = true;
      found = true;
    }
    EXPECT_TRUE(found) << "a block placement of the source has no instance in the target";
  }
}

class AsmImportStep : public asm_import::AssemblyImportSession {};

TEST_F(AsmImportStep, PartTranslatedOnceAndPlacedFiveTimesWithNamesAndFreePart) {
  const zilktest::EngineAllocations reading;
  const peer_xcaf::StepAllocations writing;
  const peer_xcaf::Folder folder;
  const std::string step = folder.File("blocks.step");
  const StepAssembly source = WriteAssembly(step);
  const std::string native = folder.File("blocks.x_t");

  ZILKDocumentHandle target = NewTarget();
  auto* document = dynamic_cast<Ps_DocumentTag*>(target.Get());
  ASSERT_NE(document, nullptr);
  ASSERT_TRUE(target->SetFileHandle(FileAt(native)).IsSuccess());
  asm_import::EventRecord events;
  {
    ZILKDocumentHandle peer(new ZILKPeerDocument(true, false, ZILKPeerDocument::kStep));
    ASSERT_TRUE(peer->SetFileHandle(FileAt(step)).IsSuccess());
    ASSERT_TRUE(peer->DoLoad().IsSuccess());
    ZILKConverter converter;
    const ZILPResult result = ZILKTranslation::Run(&converter, peer, target);
    EXPECT_TRUE(result.IsSuccess()) << std::hex << result.Code();
  }

  // One nested conversion and one part event for the one block definition.
  EXPECT_EQ(events.nestedTranslations, 1);
  EXPECT_EQ(events.nestedEnds, 1);
  EXPECT_EQ(events.partEntities, std::vector<int>({0}));
  EXPECT_EQ(events.rootEntities, std::vector<int>({1}));

  const std::vector<Leaf> leaves = LeavesOf(*document);
  ExpectPlacements(leaves, source);
  std::set<int> bodies;
  for (const Leaf& leaf : leaves) bodies.insert(leaf.body);
  EXPECT_EQ(bodies.size(), 1u) << "the five instances place one body";

  // The top assembly is named after its root, the instances after the source's instances.
  ASSERT_EQ(document->GetNumberOfAssemblies(), 1);
  const int top = Ps_TagValue(document->GetAssemblies()[0]);
  EXPECT_EQ(asm_import::NameOf(top), "Top");
  std::set<std::string> names;
  NamesOf(top, names);
  EXPECT_EQ(names, source.instanceNames);

  // The free sphere is a body of the target beside the tree.
  ASSERT_EQ(document->GetNumberOfSolids(), 1);
  const int sphere = Ps_TagValue(document->GetSolids()[0]);
  EXPECT_EQ(bodies.count(sphere), 0u);
  int faces = zilkmil::testing::CountOf(ZILKMILBodyGetFaces, sphere);
  EXPECT_GE(faces, 1);

  // Saved and read back: the same tree, the same names.
  ZILKDocument* read = nullptr;
  ASSERT_EQ(CreateSourceDocument(&read), 0);
  ZILKDocumentHandle back(read);
  ASSERT_TRUE(back->SetFileHandle(FileAt(native)).IsSuccess());
  ASSERT_TRUE(back->DoLoadHeader().IsSuccess());
  ASSERT_TRUE(back->DoLoad().IsSuccess());
  auto* readDocument = dynamic_cast<Ps_DocumentTag*>(back.Get());
  ASSERT_NE(readDocument, nullptr);
  ASSERT_EQ(readDocument->GetNumberOfAssemblies(), 1);
  ExpectPlacements(LeavesOf(*readDocument), source);
  std::set<std::string> namesBack;
  NamesOf(Ps_TagValue(readDocument->GetAssemblies()[0]), namesBack);
  EXPECT_EQ(namesBack, source.instanceNames);
  EXPECT_EQ(readDocument->GetNumberOfSolids(), 1);
}

}  // namespace
