// The assembly importer on scripted assembly sources: the identifier hash, the GENERIC document
// kind the connector registers, roots that fail beside roots that arrive (nothing of a failed root
// left in the partition), a part root's bodies in the target, and cut features.
#include "representation/exchange/zilkgenericassemblyimporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly_importer_fixture.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_document_factory.h"
#include "dravo/zilk_translation.h"
#include "util/attributes/zilkgenericassemblycutattrib.h"
#include "xgeneric/ps_attmfg.h"
#include "xgeneric/zilkgenericmfgattributetransfer.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/scripted_assembly.h"

namespace {

using zilktest::AssemblyScript;
using zilktest::BoxDescription;
using zilktest::Translation;

// The hash of an entity value, against values worked out apart from the code in 32-bit signed
// arithmetic with arithmetic right shifts.
TEST(AsmImportHash, MixesBothHalvesOfTheEntityValue) {
  const struct {
    uint64_t value;
    uint32_t hash;
  } cases[] = {
      {0x0, 0x0},
      {0x1, 0x591f56a8},
      {0x7fffffff, 0x25414c6e},
      {0x12345678, 0x5ef5d150},
      {0xdeadbeef00000001ull, 0x5845f92b},
      {0xffffffffffffffffull, 0x7ed71103},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(HashEntityValue(c.value), c.hash);
    const ZILKIdentifier id(reinterpret_cast<const void*>(static_cast<uintptr_t>(c.value)), "t",
                            nullptr, "c");
    EXPECT_EQ(HashIdentifierEntity(id), c.hash);
  }
  const ZILKIdentifier a(reinterpret_cast<const void*>(uintptr_t{8}), "one", nullptr, "A");
  const ZILKIdentifier b(reinterpret_cast<const void*>(uintptr_t{8}), "two", nullptr, "B");
  EXPECT_TRUE(EqualIdentifierEntity(a, b));
}

class AsmImport : public asm_import::AssemblyImportSession {
 protected:
  // The script translated into a new GENERIC target; the result.
  ZILPResult Translate(ZILKDocumentHandle& source, bool features = true) {
    target_ = NewTarget();
    ZILKConverter converter;
    if (!features) {
      EXPECT_TRUE(converter.AddUserOption(ZILKString("TranslateAssemblyFeatures"), ZILKValue(false))
                      .IsSuccess());
    }
    // The user's choice holds for the parts; a cut tool is always checked for a reversed body.
    EXPECT_TRUE(converter.AddUserOption(ZILKString("CheckAndFixReverseBody"), ZILKValue(false))
                    .IsSuccess());
    return ZILKTranslation::Run(&converter, source, target_);
  }
  Ps_DocumentTag& Target() { return *dynamic_cast<Ps_DocumentTag*>(target_.Get()); }

  ZILKDocumentHandle target_;
};

// The connector's start registers its documents under "GENERIC" (the keys are compared exactly);
// its last stop takes the kind back.
TEST_F(AsmImport, StartRegistersTheGenericKind) {
  ZILKDocumentFactory& factory = ZILKDocumentFactory::GetInstance();
  ZILKDocumentHandle made;
  ASSERT_TRUE(factory.CreateDocument(ZILKString("GENERIC"), false, true, made).IsSuccess());
  EXPECT_NE(dynamic_cast<Ps_DocumentTag*>(made.Get()), nullptr);
  EXPECT_TRUE(made->IsTargetDocument());
  EXPECT_EQ(factory.CreateDocument(ZILKString("Generic"), false, true, made).Code(),
            zilk_result::kNotFound);
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  while (manager.GetRunCount() > 0) static_cast<void>(manager.ResetPartition());
  ASSERT_EQ(ConnectorStartup(), 0);  // a second start keeps it
  ConnectorShutdown();
  EXPECT_TRUE(factory.IsRegistered(ZILKString("GENERIC")));
  ConnectorShutdown();
  EXPECT_FALSE(factory.IsRegistered(ZILKString("GENERIC")));
}

// Three roots, each an assembly placing a block of its own; one root fails where it would make
// its assembly. The others arrive, the result is 1, and the partition after the failed root is
// what it was before it: the block translated for it went with it.
TEST_F(AsmImport, FailedRootLeavesNothingAndOthersArrive) {
  for (int failing : {1, 2}) {
    SCOPED_TRACE(failing);
    AssemblyScript script;
    for (int r = 0; r < 3; ++r) {
      const std::string n = std::to_string(r + 1);
      script.definitions.push_back({"Block" + n, false, BoxDescription(1 + r, 2, 3)});
      zilktest::ScriptedDefinition frame{"Frame" + n, true};
      frame.children.push_back({2 * r, "Block" + n + "-1", Translation(10.0 * r, 0, 0)});
      script.definitions.push_back(frame);
      script.roots.push_back({2 * r + 1, "Frame" + n + "-1"});
    }
    ZILKDocumentHandle source(new zilktest::ScriptedAssemblyDocument(script));
    int partition = 0;
    ASSERT_EQ(ZILKMILSessionGetCurrentPartition(&partition), zilkmil::kResultOk);
    std::vector<std::string> dumps;
    asm_import::EventRecord events;
    // After the root before the failing one, its assembly cannot be made.
    const ZILKEventSubscription fail(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
      auto* entity = dynamic_cast<const ZILKStartTranslateEntityEvent*>(&event);
      if (entity == nullptr || entity->GetKind().ToUTF8() != "AssemblyRoot") return;
      int current = 0;
      if (ZILKMILSessionGetCurrentPartition(&current) == zilkmil::kResultOk) {
        dumps.push_back(zilkmil::test::DumpPartition(current));
      }
      if (entity->GetIndex() == failing) {
        zilkmil::test::InjectResult("ZILKMILCreateEmptyAssembly", zilkmil::kResultBadArgument);
      }
    });
    const ZILPResult result = Translate(source);
    zilkmil::test::ClearInjections();
    EXPECT_EQ(result.Code(), zilk_result::kPartialSuccess);
    EXPECT_EQ(events.rootEntities, std::vector<int>({1, 2, 3}));
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[failing], dumps[failing - 1]) << "the failed root left entities behind";

    ASSERT_EQ(Target().GetNumberOfAssemblies(), 2);
    std::vector<std::string> names;
    for (Ps_AssemblyTag* assembly : Target().GetAssemblies()) {
      names.push_back(asm_import::NameOf(Ps_TagValue(assembly)));
      std::vector<asm_import::Leaf> leaves;
      asm_import::WalkTree(Ps_TagValue(assembly), asm_import::Identity(), leaves);
      EXPECT_EQ(leaves.size(), 1u);
    }
    std::vector<std::string> expected;
    for (int r = 0; r < 3; ++r) {
      if (r != failing) expected.push_back("Frame" + std::to_string(r + 1) + "-1");
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(Target().GetNumberOfSolids(), 0);
    target_.Reset();
  }
}

// A source without roots has nothing to import: 2, and no stage opened.
TEST_F(AsmImport, NoRootsAnswerNothingToImportWithoutStages) {
  ZILKDocumentHandle source(new zilktest::ScriptedAssemblyDocument(AssemblyScript()));
  asm_import::EventRecord events;
  ZILKDocumentHandle target = NewTarget();
  ZILKExportRepresentation* exported = nullptr;
  ASSERT_TRUE(source->GetVantorExportRep(ZILKRepType("Assembly"), exported).IsSuccess());
  ZILKHandle<ZILKExportRepresentation> held(exported);
  ZILKGenericAssemblyImporter importer(dynamic_cast<Ps_DocumentTag*>(target.Get()));
  EXPECT_EQ(importer.DoImport(dynamic_cast<ZILKAssemblyExporter*>(exported)).Code(),
            zilk_result::kNothingToImport);
  EXPECT_TRUE(events.stages.empty());
  EXPECT_EQ(importer.DoImport(nullptr).Code(), zilk_result::kFailure);
}

// A root that places a part (a free part beside an assembly) gives the target the part's body,
// moved by the root's placement; the assembly root beside it arrives as usual.
TEST_F(AsmImport, PartRootBodiesReachTheTargetPlaced) {
  AssemblyScript script;
  script.definitions.push_back({"Block", false, BoxDescription(1, 2, 3)});
  zilktest::ScriptedDefinition frame{"Frame", true};
  frame.children.push_back({0, "Block-1", Translation(0, 0, 0)});
  script.definitions.push_back(frame);
  script.definitions.push_back({"Loose", false, BoxDescription(2, 2, 2)});
  script.roots.push_back({1, "Frame-1"});
  script.roots.push_back({2, "Loose-1", Translation(100, -5, 7)});
  ZILKDocumentHandle source(new zilktest::ScriptedAssemblyDocument(script));
  EXPECT_TRUE(Translate(source).IsSuccess());
  EXPECT_EQ(Target().GetNumberOfAssemblies(), 1);
  ASSERT_EQ(Target().GetNumberOfSolids(), 1);
  ZILKMILBox box;
  ASSERT_EQ(ZILKMILBounds(Ps_TagValue(Target().GetSolids()[0]), &box), zilkmil::kResultOk);
  EXPECT_NEAR(box.x_low, 100, 1e-6);
  EXPECT_NEAR(box.x_high, 102, 1e-6);
  EXPECT_NEAR(box.y_low, -5, 1e-6);
  EXPECT_NEAR(box.z_high, 9, 1e-6);
}

// A part whose document cannot name the types it prefers is converted as B-rep: its body arrives.
TEST_F(AsmImport, PartWithUnnamedTypesConvertsAsBRep) {
  AssemblyScript script;
  zilktest::ScriptedDefinition block{"Block", false, BoxDescription(1, 2, 3)};
  block.unnamedTypes = true;
  script.definitions.push_back(block);
  zilktest::ScriptedDefinition frame{"Frame", true};
  frame.children.push_back({0, "Block-1", Translation(0, 0, 0)});
  script.definitions.push_back(frame);
  script.roots.push_back({1, "Frame-1"});
  ZILKDocumentHandle source(new zilktest::ScriptedAssemblyDocument(script));
  EXPECT_TRUE(Translate(source).IsSuccess());
  ASSERT_EQ(Target().GetNumberOfAssemblies(), 1);
  std::vector<asm_import::Leaf> leaves;
  asm_import::WalkTree(Ps_TagValue(Target().GetAssemblies()[0]), asm_import::Identity(), leaves);
  ASSERT_EQ(leaves.size(), 1u);
  EXPECT_EQ(zilkmil::testing::CountOf(ZILKMILBodyGetFaces, leaves[0].body), 6);
}

// A sub-assembly placed twice whose last child fails is built once: both places refer to the one
// assembly, which holds the block that did arrive; the import answers 1. A part that cannot be
// loaded is converted by no one, and every nested conversion's events are closed.
TEST_F(AsmImport, SubAssemblyWithFailedChildBuiltOnceAndEventsClosed) {
  AssemblyScript script;
  script.definitions.push_back({"Block", false, BoxDescription(1, 1, 1)});
  zilktest::ScriptedDefinition unloadable{"Unloadable", false, BoxDescription(2, 2, 2)};
  unloadable.failLoad = true;
  script.definitions.push_back(unloadable);
  zilktest::ScriptedDefinition sub{"Sub", true};
  sub.children.push_back({0, "Block-1", Translation(1, 0, 0)});
  sub.children.push_back({1, "Unloadable-1", Translation(2, 0, 0)});
  script.definitions.push_back(sub);
  zilktest::ScriptedDefinition top{"Top", true};
  top.children.push_back({2, "Sub-1", Translation(0, 10, 0)});
  top.children.push_back({2, "Sub-2", Translation(0, 20, 0)});
  script.definitions.push_back(top);
  script.roots.push_back({3, "Top-1"});
  ZILKDocumentHandle source(new zilktest::ScriptedAssemblyDocument(script));
  asm_import::EventRecord events;
  EXPECT_EQ(Translate(source).Code(), zilk_result::kPartialSuccess);

  ASSERT_EQ(Target().GetNumberOfAssemblies(), 1);
  std::vector<int> subs;
  for (int instance : zilkmil::testing::ListOf(ZILKMILAssemblyGetInstances,
                                               Ps_TagValue(Target().GetAssemblies()[0]))) {
    ZILKMILInstanceDef data;
    ASSERT_EQ(ZILKMILInstanceGetData(instance, &data), zilkmil::kResultOk);
    subs.push_back(data.part);
  }
  ASSERT_EQ(subs.size(), 2u);
  EXPECT_EQ(subs[0], subs[1]) << "the sub-assembly was built twice";
  EXPECT_EQ(zilkmil::testing::CountOf(ZILKMILAssemblyGetInstances, subs[0]), 1);
  // The block and the unloadable part: one conversion each, each closed once.
  EXPECT_EQ(events.nestedTranslations, 2);
  EXPECT_EQ(events.nestedEnds, 2);
  int open = 0;
  for (const std::string& stage : events.stages) open += stage[0] == '+' ? 1 : -1;
  EXPECT_EQ(open, 0);
}

// A cut feature of an assembly on its two block instances: each instance records its own tag,
// the marked cut-feature assembly lists both and holds the marked tool body. With the user's
// "TranslateAssemblyFeatures" off, the feature exporter is never asked; a tool that converts to no
// body changes nothing. The tool's conversion checks for reversed bodies whatever the user set.
TEST_F(AsmImport, CutFeatureOnTwoInstances) {
  AssemblyScript script;
  script.definitions.push_back({"Block", false, BoxDescription(4, 4, 4)});
  zilktest::ScriptedDefinition frame{"Frame", true};
  frame.children.push_back({0, "Block-1", Translation(0, 0, 0)});
  frame.children.push_back({0, "Block-2", Translation(10, 0, 0)});
  script.definitions.push_back(frame);
  script.roots.push_back({1, "Frame-1"});
  zilktest::ScriptedCutFeature cut;
  cut.definition = 1;
  cut.tool = BoxDescription(20, 1, 1);
  cut.targets = {0, 1};
  script.features.push_back(cut);

  const struct {
    const char* name;
    bool features;
    bool emptyTool;
  } cases[] = {{"built", true, false}, {"option off", false, false}, {"no tool", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool features = c.features && !c.emptyTool;
    AssemblyScript variant = script;
    if (c.emptyTool) variant.features[0].tool = zilktest::SourceDescription();
    auto* scripted = new zilktest::ScriptedAssemblyDocument(variant);
    ZILKDocumentHandle source(scripted);
    EXPECT_TRUE(Translate(source, c.features).IsSuccess());
    ASSERT_EQ(Target().GetNumberOfAssemblies(), 1);
    const int top = Ps_TagValue(Target().GetAssemblies()[0]);
    std::vector<int> blocks;
    int featureAssembly = 0;
    for (int instance : zilkmil::testing::ListOf(ZILKMILAssemblyGetInstances, top)) {
      ZILKMILInstanceDef data;
      ASSERT_EQ(ZILKMILInstanceGetData(instance, &data), zilkmil::kResultOk);
      if (ZILKGenericMfgAttributeTransfer::IsAssemblyCutFeature(data.part)) {
        featureAssembly = data.part;
      } else {
        blocks.push_back(instance);
      }
    }
    ASSERT_EQ(blocks.size(), 2u);
    if (!features) {
      // Nothing of the feature: no cut assembly, no tag recorded on the instances.
      EXPECT_EQ(featureAssembly, 0);
      for (int block : blocks) {
        int tag = 0;
        EXPECT_FALSE(ZILKGenericMfgAttributeTransfer::GetAttTag(block, tag));
      }
      if (!c.features) {
        EXPECT_EQ(scripted->Asked().features, 0);
        EXPECT_EQ(scripted->Asked().featureFetches, 0);
      }
      continue;
    }
    // Each block instance carries the tag it had when the feature was built (the document's
    // entities are copied out of the translation partition afterwards, the attributes with them).
    std::vector<int> recorded;
    for (int block : blocks) {
      int tag = 0;
      EXPECT_TRUE(ZILKGenericMfgAttributeTransfer::GetAttTag(block, tag));
      recorded.push_back(tag);
    }
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_NE(recorded[0], recorded[1]);
    ASSERT_NE(featureAssembly, 0);
    int count = -1;
    int* listed = nullptr;
    ASSERT_TRUE(Ps_AttManfEntity::Instance().Get(featureAssembly, count, listed));
    std::vector<int> cutInstances(listed, listed + count);
    if (listed != nullptr) {
      EXPECT_EQ(ZILKMILMemoryRelease(listed), zilkmil::kResultOk);
    }
    EXPECT_EQ(cutInstances, recorded);
    const std::vector<int> tools =
        zilkmil::testing::ListOf(ZILKMILAssemblyGetInstances, featureAssembly);
    ASSERT_EQ(tools.size(), 1u);
    ZILKMILInstanceDef tool;
    ASSERT_EQ(ZILKMILInstanceGetData(tools[0], &tool), zilkmil::kResultOk);
    EXPECT_TRUE(ZILKGenericMfgAttributeTransfer::IsAssemblyCutTool(tool.part));
    EXPECT_EQ(scripted->Asked().toolLoads, 1);
    EXPECT_EQ(scripted->Asked().toolReverseCheck, 1);
  }
}

}  // namespace
