// Fixtures of the assembly importer's tests: the connector started with the peer's documents
// registered, a record of the events of an import, and the target's assembly trees walked down to
// their placed bodies with the placements composed.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_system.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_option.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/partitions/zilkgenericpartitionmgr.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkmil/zilkmil.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/file_test_support.h"

namespace asm_import {

// A placement as a 3x4 matrix (rows; the last column the translation).
using Placement = std::array<std::array<double, 4>, 3>;

inline Placement Identity() {
  return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
}

inline Placement Compose(const Placement& a, const Placement& b) {
  Placement c{};
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 4; ++k) {
      double v = k == 3 ? a[r][3] : 0.0;
      for (int j = 0; j < 3; ++j) v += a[r][j] * b[j][k];
      c[r][k] = v;
    }
  }
  return c;
}

inline double Distance(const Placement& a, const Placement& b) {
  double worst = 0;
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(a[r][k] - b[r][k]));
  }
  return worst;
}

// A body placed by an assembly tree, with its placement from the tree's top.
struct Leaf {
  int body = 0;
  Placement placement;
};

inline void WalkTree(int assembly, const Placement& above, std::vector<Leaf>& leaves) {
  for (int instance : zilkmil::testing::ListOf(ZILKMILAssemblyGetInstances, assembly)) {
    ZILKMILInstanceDef data;
    ASSERT_EQ(ZILKMILInstanceGetData(instance, &data), zilkmil::kResultOk);
    Placement own = Identity();
    if (data.transform != 0) {
      ZILKMILMorphDef morph;
      ASSERT_EQ(ZILKMILTransformGetData(data.transform, &morph), zilkmil::kResultOk);
      for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 4; ++k) own[r][k] = morph.matrix[r][k];
      }
    }
    const Placement placed = Compose(above, own);
    int kind = 0;
    ASSERT_EQ(ZILKMILEntityGetClass(data.part, &kind), zilkmil::kResultOk);
    if (kind == zilkmil::kClassAssembly) {
      WalkTree(data.part, placed, leaves);
    } else {
      leaves.push_back(Leaf{data.part, placed});
    }
  }
}

inline std::string NameOf(int entity) {
  ZILKString name;
  if (!Ps_AttribTransfer::GetAttName(entity, name)) return std::string();
  return name.ToUTF8();
}

// The events of an import that the tests count.
struct EventRecord {
  int nestedTranslations = 0;  // translation task starts of a nested part conversion
  int nestedEnds = 0;
  std::vector<int> rootEntities;    // indices of the "AssemblyRoot" entity events
  std::vector<int> partEntities;    // indices of the "AssemblyRootPart" entity events
  std::vector<std::string> stages;  // stage names, as opened ("+name") and closed ("-name")

  ZILKEventSubscription subscription{ZILKEventBus::GetEventBus(),
                                     [this](const ZILKEvent& e) { Take(e); }};

  void Take(const ZILKEvent& event) {
    if (auto* start = dynamic_cast<const ZILKStartTranslationTaskEvent*>(&event)) {
      if (start->GetTargetType().ToUTF8() == "GENERIC" && start->GetFlag()) ++nestedTranslations;
    } else if (auto* end = dynamic_cast<const ZILKEndTranslationTaskEvent*>(&event)) {
      if (end->GetFlag()) ++nestedEnds;
    } else if (auto* entity = dynamic_cast<const ZILKStartTranslateEntityEvent*>(&event)) {
      const std::string kind = entity->GetKind().ToUTF8();
      if (kind == "AssemblyRoot") rootEntities.push_back(entity->GetIndex());
      if (kind == "AssemblyRootPart") partEntities.push_back(entity->GetIndex());
    } else if (auto* stage = dynamic_cast<const ZILKStartConversionStageEvent*>(&event)) {
      stages.push_back((stage->IsFinished() ? "-" : "+") + stage->GetStageName().ToUTF8());
    }
  }
};

// The connector started for each case (the GENERIC kind registered by its start), the peer's
// documents registered; stopped at the end.
class AssemblyImportSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Ps_System::Instance.GetStartCount(), 0) << "an earlier test left the connector on";
    ASSERT_EQ(ConnectorStartup(), 0);
    // Options live in the toolkit's registry across sessions: each case starts from the defaults.
    for (Gk_Option* option : Gk_OptionDoc::fetchOptions(L"")) option->ResetToDefault();
    ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
  }
  void TearDown() override {
    // The translations' partition goes back while the session lives.
    ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
    while (manager.GetRunCount() > 0) static_cast<void>(manager.ResetPartition());
    while (Ps_System::Instance.GetStartCount() > 0) ConnectorShutdown();
  }

  // A new GENERIC target document through the connector's entry point.
  static ZILKDocumentHandle NewTarget() {
    ZILKDocument* made = nullptr;
    EXPECT_EQ(CreateTargetDocument(&made), 0);
    return ZILKDocumentHandle(made);
  }
};

}  // namespace asm_import
