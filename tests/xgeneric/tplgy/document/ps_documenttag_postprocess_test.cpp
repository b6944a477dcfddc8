// The post-process of a target document: the body check's conversion summary against the
// kernel's own check (clean bodies, a body with faults, a body the check cannot run on), the
// size check's answer by document unit, the layers made from layer attributes, the hand-back to
// the caller's partition, and a source document left alone.
#include <memory>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tag_walk.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/partitions/zilkgenericpartitionmgr.h"
#include "xgeneric/zilkgenericlayer.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkmil/zilkmil_algorithms.h"

namespace {

struct PostSummary {
  int total = 0;
  int valid = 0;
  std::string name;
};

void PostSetOption(const wchar_t* key, bool on) {
  Gk_Option* option = Gk_OptionDoc::fetchOption(key);
  ASSERT_NE(option, nullptr);
  ASSERT_TRUE(option->SetValue(on).IsSuccess());
}

// True when the kernel's body check runs and finds nothing.
bool PostKernelClean(int body) {
  ZILKMILBodyCheckOpt options;
  Ps_KernelArray<ZILKMILCheckError> faults;
  return ZILKMILCheckBody(body, &options, faults.count(), faults.out()) == zilkmil::kResultOk &&
         faults.Count() == 0;
}

class PostDocument : public TopologySession {
 protected:
  PostDocument()
      : subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& e) {
          if (const auto* s = dynamic_cast<const ZILKConversionSummaryEvent*>(&e)) {
            summaries_.push_back({s->GetTotal(), s->GetValid(), s->GetSummaryName().ToUTF8()});
          }
        }) {}
  void TearDown() override {
    ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
    while (manager.GetRunCount() > 0) static_cast<void>(manager.ResetPartition());
    TopologySession::TearDown();
  }

  static int Box() { return Import(tag_walk::KernelSample("box10.brep")); }
  static int Bottom() { return Import(tag_walk::OcctSample("Bottom.brep")); }

  std::vector<PostSummary> summaries_;
  ZILKEventSubscription subscription_;
};

enum class PostInjection { kNone, kTwoFaults, kCheckFails };

struct PostCheckCase {
  const char* name;
  PostInjection injection;  // on the first listed body's check
  bool withBottom;          // the sample model between the two boxes (its check is slow)
};

// Done when: the summary carries the number of bodies and of those the kernel check passes; a
// body with faults and a body whose check call fails are both counted as failed.
TEST_F(PostDocument, SummaryCountsWhatTheKernelCheckPasses) {
  const PostCheckCase cases[] = {
      {"two faults on the first body", PostInjection::kTwoFaults, false},
      {"no injection", PostInjection::kNone, false},
      {"check of the first body fails", PostInjection::kCheckFails, false},
  };
  PostSetOption(ZILKOptionName::XGeneric_CheckBody, true);
  for (const PostCheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    summaries_.clear();
    std::vector<int> bodies = {Box()};
    if (c.withBottom) bodies.push_back(Bottom());
    bodies.push_back(Box());
    Ps_DocumentTag document(false, true);
    int valid = 0;
    for (size_t i = 0; i < bodies.size(); ++i) {
      ASSERT_NE(bodies[i], 0);
      ASSERT_TRUE(document.AddEntity(bodies[i]));
      const bool clean = PostKernelClean(bodies[i]);
      if (bodies[i] != bodies[1] || !c.withBottom) {
        EXPECT_TRUE(clean) << "the box checks clean in the kernel";
      }
      const bool spoilt = i == 0 && c.injection != PostInjection::kNone;
      if (!spoilt && clean) ++valid;
    }
    if (c.injection == PostInjection::kTwoFaults) {
      ZILKMILCheckError fault;
      fault.entity = bodies[0];
      fault.code = 21;
      zilkmil::test::InjectFaults("ZILKMILCheckBody", {fault, fault}, 1);
    } else if (c.injection == PostInjection::kCheckFails) {
      zilkmil::test::InjectResult("ZILKMILCheckBody", zilkmil::kResultInternalError, 1);
    }
    EXPECT_TRUE(document.DoPostProcess().IsSuccess());
    zilkmil::test::ClearInjections();
    ASSERT_EQ(summaries_.size(), 1u);
    EXPECT_EQ(summaries_[0].total, static_cast<int>(bodies.size()));
    EXPECT_EQ(summaries_[0].valid, valid);
    EXPECT_EQ(summaries_[0].name, "XGeneric");
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, static_cast<int>(bodies.size()), bodies.data());
  }
}

TEST_F(PostDocument, ValidateBodiesOfAnEmptyDocumentReportsNothingValid) {
  Ps_DocumentTag document(false, true);
  EXPECT_TRUE(document.ValidateBodies(0).IsSuccess());
  ASSERT_EQ(summaries_.size(), 1u);
  EXPECT_EQ(summaries_[0].total, 0);
  EXPECT_EQ(summaries_[0].valid, 0);
}

// Without the option no summary; a source document is left alone whatever the options and the
// size of its bodies.
TEST_F(PostDocument, NoSummaryWithoutTheOptionAndNothingForASource) {
  const int body = Box();
  {
    Ps_DocumentTag target(false, true);
    ASSERT_TRUE(target.AddEntity(body));
    EXPECT_TRUE(target.DoPostProcess().IsSuccess());
    EXPECT_TRUE(summaries_.empty());
  }
  PostSetOption(ZILKOptionName::XGeneric_CheckBody, true);
  Ps_DocumentTag source(true, false);
  ASSERT_TRUE(source.AddEntity(body));
  ASSERT_TRUE(source.SetUnit(ZILKUnitKilometer).IsSuccess());
  EXPECT_TRUE(source.DoPostProcess().IsSuccess());
  EXPECT_TRUE(summaries_.empty());
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfLayers(), 0);
}

struct PostSizeCase {
  const char* name;
  ZILKUnit unit;
  bool withBody;
  uint32_t expected;
};

// The answer is the size check's: a box of size 10 fits the cube of half-size 500 in metres or
// millimetres and without a unit, not in kilometres (half-size 0.5); no entities answer 2.
TEST_F(PostDocument, AnswersTheSizeCheckByDocumentUnit) {
  const PostSizeCase cases[] = {
      {"unit not set", ZILKUnitUnset, true, zilk_result::kSuccess},
      {"metre", ZILKUnitMeter, true, zilk_result::kSuccess},
      {"millimetre", ZILKUnitMillimeter, true, zilk_result::kSuccess},
      {"kilometre", ZILKUnitKilometer, true, zilk_result::kBodyOutsideSizeBox},
      {"no entities", ZILKUnitMeter, false, 2},
  };
  const int body = Box();
  for (const PostSizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Ps_DocumentTag document(false, true);
    if (c.unit != ZILKUnitUnset) {
      ASSERT_TRUE(document.SetUnit(c.unit).IsSuccess());
    }
    if (c.withBody) {
      ASSERT_TRUE(document.AddEntity(body));
    }
    EXPECT_EQ(document.DoPostProcess().Code(), c.expected);
  }
}

TEST_F(PostDocument, SizeFactorIsTheUnitInMetres) {
  Ps_DocumentTag document(false, true);
  EXPECT_DOUBLE_EQ(document.GetSizeCheckFactor(), 1.0);
  ASSERT_TRUE(document.SetUnit(ZILKUnitInch).IsSuccess());
  EXPECT_DOUBLE_EQ(document.GetSizeCheckFactor(), 0.0254);
  ASSERT_TRUE(document.SetUnit(ZILKUnitKilometer).IsSuccess());
  EXPECT_DOUBLE_EQ(document.GetSizeCheckFactor(), 1000.0);
}

// With layer transfer on, the body's layer number becomes a store layer listing the body; the
// attribute stays only when attribute transfer is on as well.
TEST_F(PostDocument, LayersFromAttributesKeptOrDeleted) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "attributes kept" : "attributes deleted");
    PostSetOption(ZILKOptionName::XGeneric_TransferLayer, true);
    PostSetOption(ZILKOptionName::XGeneric_TransferAttribute, keep);
    const int body = Box();
    ASSERT_TRUE(Ps_AttribTransfer::SetAttLayer(body, 7));
    Ps_DocumentTag document(false, true);
    ASSERT_TRUE(document.AddEntity(body));
    EXPECT_TRUE(document.DoPostProcess().IsSuccess());
    ZILKGenericLayer* layer = nullptr;
    ASSERT_TRUE(Ps_DocumentTag::GetLayerById(7, layer).IsSuccess());
    int count = 0;
    ASSERT_TRUE(layer->GetNumberOfEntities(count).IsSuccess());
    ASSERT_EQ(count, 1);
    int listed = 0;
    ASSERT_TRUE(layer->GetEntityAt(0, listed).IsSuccess());
    EXPECT_EQ(listed, body);
    int number = -1;
    EXPECT_EQ(Ps_AttribTransfer::GetAttLayer(body, number), keep);
    Ps_DocumentTag::ClearLayerStore(true);
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &body);
  }
}

// In a translation the bodies made in the translation partition end in the caller's partition,
// whole, and the document lists them there.
TEST_F(PostDocument, BodiesAreHandedBackToTheCallersPartition) {
  ZILKDocument* created = nullptr;
  ASSERT_EQ(CreateTargetDocument(&created), 0);
  std::unique_ptr<Ps_DocumentTag> document(static_cast<Ps_DocumentTag*>(created));
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  ASSERT_NE(manager.GetCurrPartition(), partition_);
  const int body = Bottom();
  ASSERT_NE(body, 0);
  ASSERT_TRUE(document->AddEntity(body));
  const size_t faces = List(ZILKMILBodyGetFaces, body).size();
  ZILKConverter converter;
  ASSERT_TRUE(document->SetTranslationContext(&converter).IsSuccess());
  EXPECT_TRUE(document->DoPostProcess().IsSuccess());
  EXPECT_EQ(manager.GetRunCount(), 0);
  const std::vector<int> inCaller = List(ZILKMILPartitionAskBodies, partition_);
  ASSERT_EQ(inCaller.size(), 1u);
  ASSERT_EQ(document->GetNumberOfSolids(), 1);
  EXPECT_EQ(Ps_TagValue(document->GetSolidAt(0)), inCaller[0]);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, inCaller[0]).size(), faces);
}

// Inside an assembly's translation the bodies stay in the translation partition: the assembly's
// own translation hands them back at its end.
TEST_F(PostDocument, NoHandBackInsideAnAssemblyTranslation) {
  ZILKDocument* created = nullptr;
  ASSERT_EQ(CreateTargetDocument(&created), 0);
  std::unique_ptr<Ps_DocumentTag> document(static_cast<Ps_DocumentTag*>(created));
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  const int translation = manager.GetCurrPartition();
  const int runs = manager.GetRunCount();
  const int body = Box();
  ASSERT_TRUE(document->AddEntity(body));
  ZILKConverter parent;
  ZILKAssemblyContext assembly(&parent);
  ZILKConverter converter(&assembly);
  ASSERT_TRUE(document->SetTranslationContext(&converter).IsSuccess());
  EXPECT_TRUE(document->DoPostProcess().IsSuccess());
  EXPECT_EQ(manager.GetRunCount(), runs);
  EXPECT_TRUE(List(ZILKMILPartitionAskBodies, partition_).empty());
  const std::vector<int> inTranslation = List(ZILKMILPartitionAskBodies, translation);
  ASSERT_EQ(inTranslation.size(), 1u);
  EXPECT_EQ(inTranslation[0], body);
  ASSERT_EQ(document->GetNumberOfSolids(), 1);
  EXPECT_EQ(Ps_TagValue(document->GetSolidAt(0)), body);
}

}  // namespace
