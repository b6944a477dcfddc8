// A translation whose caller drops the source lets the source's model go before the target saves,
// so that the save does not hold both. The file written is the same as when the source is kept
// (its data section, or for an assembly, whose occurrences carry the session's tags, its count of
// entities; its solids and their volumes read back), the session holds none of the
// source's bodies once the save starts, and entities the source does not own are never released.
#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <string>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "generic_document_factory.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/file_test_support.h"

namespace {

ZILKFileHandle SrFile(const std::string& path) {
  return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
}

// The bodies of the session's current partition.
int SrBodies() {
  int partition = 0, n = -1;
  int* bodies = nullptr;
  EXPECT_EQ(ZILKMILSessionGetCurrentPartition(&partition), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILPartitionAskBodies(partition, &n, &bodies), zilkmil::kResultOk);
  if (bodies) {
    EXPECT_EQ(ZILKMILMemoryRelease(bodies), zilkmil::kResultOk);
  }
  return n;
}

struct SrOutcome {
  bool translated = false;
  int bodiesAtSave = -1;
  std::string data;  // the STEP file from its data section on (the header names the time)
  int entities = 0;
  int solids = 0;
  double volume = 0.0;
};

class SourceRelease : public GenericDocumentsSuite {
 protected:
  // A part file of two bodies, a cylinder and a box; or of one assembly placing the box twice
  // and the cylinder once.
  std::string TwoBodies(bool assembly) {
    int bodies[2] = {0, 0};
    const char* files[2] = {"/cylinder_r3_h20.brep", "/box10.brep"};
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(zilkmil::ImportBrepFile((std::string(ZILKTEST_KERNEL_DATA_DIR) + files[i]).c_str(),
                                        &bodies[i]),
                zilkmil::kResultOk);
    int parts[1] = {0};
    if (assembly) {
      EXPECT_EQ(ZILKMILCreateEmptyAssembly(&parts[0]), zilkmil::kResultOk);
      for (int i : {0, 1, 1}) {
        ZILKMILMorphDef morph;
        morph.matrix[0][3] = 0.05 * i;
        ZILKMILInstanceDef placed;
        placed.part = bodies[i];
        placed.assembly = parts[0];
        EXPECT_EQ(ZILKMILCreateTransform(&morph, &placed.transform), zilkmil::kResultOk);
        int instance = 0;
        EXPECT_EQ(ZILKMILInstanceCreate(&placed, &instance), zilkmil::kResultOk);
      }
    }
    const std::string path = folder_.File("two.x_t");
    const std::u16string wide(path.begin(), path.end());
    ZILKMILFileSaveOpt options;
    EXPECT_EQ(ZILKMILSave(assembly ? 1 : 2, assembly ? parts : bodies, wide.c_str(), &options),
              zilkmil::kResultOk);
    return path;
  }

  SrOutcome Translate(const std::string& native, bool kept, bool captive) {
    SrOutcome outcome;
    const std::string out = folder_.File("out.step");
    ZILKDocument* made = nullptr;
    EXPECT_EQ(CreateSourceDocument(&made), 0);
    if (made == nullptr) return outcome;
    ZILKDocumentHandle source(made);
    source->SetNativeDocumentCaptive(captive);
    EXPECT_TRUE(source->SetFileHandle(SrFile(native)).IsSuccess());
    EXPECT_TRUE(source->DoLoadHeader().IsSuccess());
    EXPECT_TRUE(source->DoLoad().IsSuccess());
    ZILKDocumentHandle target(new ZILKPeerDocument(false, true, ZILKPeerDocument::kStep));
    EXPECT_TRUE(target->SetFileHandle(SrFile(out)).IsSuccess());
    const ZILKEventSubscription save(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
      const auto* start = dynamic_cast<const ZILKStartTaskEvent*>(&event);
      if (start != nullptr && start->GetTaskIdentifier() == ZILKString("Save"))
        outcome.bodiesAtSave = SrBodies();
    });
    ZILKConverter converter;
    converter.SetSourceKept(kept);
    const zilktest::EngineAllocations step_allocations;
    outcome.translated = ZILKTranslation::Run(&converter, source, target).IsSuccess();
    const std::string bytes = zilkmil::testing::ReadBytes(out);
    const size_t data = bytes.find("DATA;");
    EXPECT_NE(data, std::string::npos);
    if (data != std::string::npos) outcome.data = bytes.substr(data);
    for (size_t at = bytes.find("\n#"); at != std::string::npos; at = bytes.find("\n#", at + 1))
      ++outcome.entities;
    STEPControl_Reader reader;
    EXPECT_EQ(reader.ReadFile(out.c_str()), IFSelect_RetDone);
    reader.TransferRoots();
    for (TopExp_Explorer solid(reader.OneShape(), TopAbs_SOLID); solid.More(); solid.Next()) {
      GProp_GProps props;
      BRepGProp::VolumeProperties(solid.Current(), props);
      outcome.volume += props.Mass();
      ++outcome.solids;
    }
    return outcome;
  }

  void ExpectTheSameFile(const std::string& native, int solids, bool sameData);

  zilkmil::testing::TempFolder folder_;
};

TEST_F(SourceRelease, ADroppedSourceGoesBeforeTheSaveAndTheFileIsTheSame) {
  for (bool assembly : {false, true}) {
    SCOPED_TRACE(assembly ? "assembly" : "two bodies");
    ExpectTheSameFile(TwoBodies(assembly), assembly ? 3 : 2, !assembly);
  }
}

void SourceRelease::ExpectTheSameFile(const std::string& native, int solids, bool sameData) {
  const SrOutcome kept = Translate(native, true, false);
  ASSERT_TRUE(kept.translated);
  EXPECT_EQ(kept.bodiesAtSave, 2);
  EXPECT_EQ(kept.solids, solids);
  struct Case {
    const char* name;
    bool captive;
    int bodiesAtSave;
  };
  // A source that does not own its entities leaves them to their owner.
  for (const Case& c : {Case{"owned", true, 0}, Case{"not owned", false, 2}}) {
    SCOPED_TRACE(c.name);
    const int before = SrBodies();
    const SrOutcome dropped = Translate(native, false, c.captive);
    EXPECT_TRUE(dropped.translated);
    EXPECT_EQ(dropped.bodiesAtSave, c.bodiesAtSave);
    if (sameData) {
      EXPECT_EQ(dropped.data, kept.data);
    }
    EXPECT_EQ(dropped.entities, kept.entities);
    EXPECT_EQ(dropped.solids, kept.solids);
    EXPECT_NEAR(dropped.volume, kept.volume, 1e-9 * kept.volume);
    // Nothing of the source is left behind by a released run beyond what a kept run leaves.
    EXPECT_EQ(SrBodies(), before + c.bodiesAtSave);
  }
}

}  // namespace
