// The B-rep importer after its import: the summary of the document's bodies by kind (a point body
// counted as a free point, assemblies not at all), healing unless the STEP branch heals by itself,
// the format post-processing only outside an assembly translation, every body still invalid told
// by position and first fault, and the free bodies gathered under one new assembly without losing
// any. A sample model imported with the default options ends valid or reported.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "brep_importer_fixture.h"
#include "dravo/zilk_converter.h"
#include "error_messages.h"
#include "gk/gk_optiondoc.h"
#include "representation/creators/trim_creator_fixture.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_damage.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/wire_bodies.h"

namespace {

namespace zt = zilkmil::testing;
using brep_import::ImportEvents;
using BRepPostProcess = BRepExporterSession;

int PpPointBody() {
  ZILKMILPointDef def;
  def.position = zt::V(5, 5, 5);
  int point = 0, body = 0;
  EXPECT_EQ(ZILKMILCreatePoint(&def, &point), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILCreatePointMinimumBody(point, &body), zilkmil::kResultOk);
  return body;
}

int PpEmptyAssembly() {
  int assembly = 0;
  EXPECT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  return assembly;
}

std::vector<int> PpBodies(const Ps_DocumentTag& document) {
  std::vector<int> tags;
  for (int i = 0; i < document.GetNumberOfSolids(); ++i)
    tags.push_back(Ps_TagValue(document.GetSolidAt(i)));
  return tags;
}

// The summary's items as "text count", in order; empty when there is no summary.
std::vector<std::string> PpItems(ZILKGenericBRepImporter& importer) {
  ZILKDefaultImporterSummary* summary = nullptr;
  std::vector<std::string> items;
  if (importer.GetSummary(summary).IsFailure() || summary == nullptr) return items;
  for (int i = 0; i < summary->GetNumberOfItems(); ++i) {
    ZILKString text;
    int count = -1;
    EXPECT_TRUE(summary->GetItem(i, text, count).IsSuccess());
    items.push_back(text.ToUTF8() + " " + std::to_string(count));
  }
  return items;
}

void PpSet(const wchar_t* name, bool value) {
  Gk_Option* option = Gk_OptionDoc::fetchOption(name);
  ASSERT_NE(option, nullptr);
  ASSERT_FALSE(option->SetValue(value).IsFailure());
}

// The warnings that report a body still invalid after the repairs.
std::vector<std::string> PpUnhealed(const std::vector<std::string>& warnings) {
  std::vector<std::string> out;
  for (const std::string& w : warnings)
    if (w.find("is not valid after the repairs") != std::string::npos) out.push_back(w);
  return out;
}

// The counts by kind, in the order the items are added; a point body is a free point and the
// assembly in the body list is not counted. An empty list adds no item.
TEST_F(BRepPostProcess, TheSummaryCountsEachBodyByItsKind) {
  struct Case {
    const char* name;
    std::vector<int (*)()> make;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"two solids, a sheet, a point and an assembly",
       {[] { return brep_shapes::Box(1, 2, 3); }, [] { return brep_shapes::Box(2, 2, 2); },
        &brep_shapes::Sheet, &PpPointBody, &PpEmptyAssembly},
       {"Mixed Bodies 0", "Solid Bodies 2", "Sheet Bodies 1", "Wire Bodies 0", "Acorn Bodies 0",
        "Free Points 1"}},
      {"a wire and two points",
       {[] {
          return zilktest::Polyline({zt::V(0, 0, 0), zt::V(1, 0, 0), zt::V(1, 1, 0)});
        },
        &PpPointBody, &PpPointBody},
       {"Mixed Bodies 0", "Solid Bodies 0", "Sheet Bodies 0", "Wire Bodies 1", "Acorn Bodies 0",
        "Free Points 2"}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The summary is taken before the repairs; the healing has nothing to do with it.
    PpSet(ZILKOptionName::XGeneric_DoHealing, false);
    Ps_DocumentTag document(false, true);
    for (auto make : c.make) {
      const int tag = make();
      ASSERT_NE(tag, 0);
      ASSERT_TRUE(document.AddBody(Ps_TagPointer<Ps_BodyTag>(tag)));
    }
    ZILKGenericBRepImporter importer(&document);
    EXPECT_EQ(importer.DoPostProcess().Code(), zilk_result::kSuccess);
    EXPECT_EQ(PpItems(importer), c.items);
  }
}

// Without a document nothing happens: no summary, no stage, 0x1000001.
TEST_F(BRepPostProcess, WithoutADocumentNothingHappens) {
  ImportEvents events;
  ZILKGenericBRepImporter importer(nullptr);
  EXPECT_EQ(importer.DoPostProcess().Code(), zilk_result::kFailure);
  EXPECT_TRUE(PpItems(importer).empty());
  EXPECT_TRUE(events.stages.empty());
  EXPECT_TRUE(events.warnings.empty());
}

// A cube with a corner off its edges: the cocoon healing mends it unless healing is off or the
// STEP branch is to heal by itself; the STEP branch runs only with a translation context. What
// stays invalid is told once, by position and first fault, as a warning and through ErrorMsg;
// the answer stays 0 and the body stays listed. The repairs run inside the "ToGenericRepair"
// stage.
TEST_F(BRepPostProcess, HealingAndTheStepBranchLeaveBodiesValidOrReported) {
  struct Case {
    const char* name;
    bool healing;
    bool stepHeals;
    bool context;
    bool valid;  // afterwards
  };
  const Case cases[] = {
      {"the cocoon heals", true, false, false, true},
      {"healing off", false, false, false, false},
      {"left to the STEP branch, which does not run", true, true, false, false},
      {"left to the STEP branch, which heals", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PpSet(ZILKOptionName::XGeneric_DoHealing, c.healing);
    PpSet(L"/XGeneric/HealBodyPostProcess|XStep", c.stepHeals);
    const int box = brep_shapes::Box(1, 2, 3);
    const int cube = zt::VertexOffEdges();
    ASSERT_GT(zt::FaultCount(cube), 0);
    Ps_DocumentTag document(false, true);
    ASSERT_TRUE(document.AddEntity(box));
    ASSERT_TRUE(document.AddEntity(cube));
    ZILKConverter converter;
    if (c.context) {
      ASSERT_TRUE(document.SetTranslationContext(&converter).IsSuccess());
    }
    ImportEvents events;
    ErrorMessages messages;
    {
      ZILKGenericBRepImporter importer(&document);
      EXPECT_EQ(importer.DoPostProcess().Code(), zilk_result::kSuccess);
    }
    // What the repairs leave is judged by the document, as the translation's post-process does.
    EXPECT_EQ(document.JudgeImportedBodies().Code(),
              c.valid ? zilk_result::kSuccess : zilk_result::kPartialSuccess);
    ASSERT_TRUE(document.SetTranslationContext(nullptr).IsSuccess());

    const std::vector<int> bodies = PpBodies(document);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(zt::FaultCount(bodies[0]), 0);
    const std::vector<std::string> unhealed = PpUnhealed(events.warnings);
    if (c.valid) {
      EXPECT_EQ(zt::FaultCount(bodies[1]), 0);
      const TopoDS_Shape shape = zilktest::KernelBodyShape(bodies[1]);
      EXPECT_TRUE(!shape.IsNull() && BRepCheck_Analyzer(shape).IsValid());
      EXPECT_TRUE(unhealed.empty());
    } else {
      EXPECT_EQ(bodies[1], cube);
      EXPECT_GT(zt::FaultCount(cube), 0);
      ASSERT_EQ(unhealed.size(), 1u);
      EXPECT_EQ(unhealed[0].rfind("Body 2 of the document", 0), 0u) << unhealed[0];
      EXPECT_NE(unhealed[0].find("first fault code"), std::string::npos) << unhealed[0];
      EXPECT_EQ(std::count(messages.texts.begin(), messages.texts.end(), unhealed[0]), 1);
    }
    // The STEP branch's sewing has stages of its own inside.
    std::vector<brep_import::Stage> repair;
    for (const brep_import::Stage& s : events.stages)
      if (s.name == "ToGenericRepair") repair.push_back(s);
    ASSERT_EQ(repair.size(), 2u);
    EXPECT_EQ(repair[0].count, 2);
    EXPECT_DOUBLE_EQ(repair[0].weight, 0.4);
    EXPECT_TRUE(repair[1].finished);
    EXPECT_EQ(events.stages.back().name, "ToGenericRepair");
  }
}

// Two plane sheets sharing an edge, from an IGES source: the format post-processing sews them
// into one, but only in a translation of its own; inside an assembly translation the assembly
// import post-processes the whole, and without a translation there is no format to follow.
TEST_F(BRepPostProcess, TheFormatPostProcessingRunsOutsideAssemblyTranslationsOnly) {
  struct Case {
    const char* name;
    bool context;
    bool assembly;
    int bodies;  // afterwards
  };
  const Case cases[] = {
      {"no translation", false, false, 2},
      {"a translation of its own", true, false, 1},
      {"inside an assembly translation", true, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PpSet(ZILKOptionName::XGeneric_DoHealing, false);
    ASSERT_FALSE(Ps_OptionDoc::HealBodyPostProcessIges->SetValue(true).IsFailure());
    Ps_DocumentTag document(false, true);
    ASSERT_TRUE(document.AddEntity(brep_shapes::Body(brep_shapes::Square(0.0))));
    ASSERT_TRUE(document.AddEntity(brep_shapes::Body(brep_shapes::Square(1.0))));
    ZILKConverter parent;
    ZILKAssemblyContext assembly(&parent);
    ZILKConverter plain;
    ZILKConverter nested(&assembly);
    if (c.context) {
      ASSERT_TRUE(document.SetTranslationContext(c.assembly ? &nested : &plain).IsSuccess());
    }
    {
      ZILKGenericBRepImporter importer(&document);
      EXPECT_EQ(importer.DoPostProcess().Code(), zilk_result::kSuccess);
    }
    ASSERT_TRUE(document.SetTranslationContext(nullptr).IsSuccess());
    EXPECT_EQ(document.GetNumberOfSolids(), c.bodies);
    double area = 0.0;
    for (int body : PpBodies(document)) {
      EXPECT_EQ(zt::FaultCount(body), 0);
      area += zt::Amount(body);
    }
    EXPECT_NEAR(area, 2.0, 1e-9);
  }
}

// "XGeneric_Import_Mode_Free_true_Assem": the bodies are gathered under one new assembly placing
// each once, without a transform, and the body list is emptied; with no bodies the assembly is
// made empty. When the assembly cannot be made the bodies stay listed as they were; a body that no
// instance can place stays listed, the others are gathered. No body is lost.
TEST_F(BRepPostProcess, FreeBodiesGoIntoOneNewAssembly) {
  struct Case {
    const char* name;
    int bodies;
    const char* refused;    // the kernel call that fails once
    int passed;             // calls of it that run before
    std::vector<int> left;  // indices of the bodies left listed
  };
  const Case cases[] = {
      {"three bodies", 3, nullptr, 0, {}},
      {"no bodies", 0, nullptr, 0, {}},
      {"the assembly refused", 3, "ZILKMILCreateEmptyAssembly", 0, {0, 1, 2}},
      {"the second body cannot be placed", 3, "ZILKMILInstanceCreate", 1, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PpSet(ZILKOptionName::XGeneric_DoHealing, false);
    PpSet(ZILKOptionName::XGeneric_Import_Mode_Free_true_Assem, true);
    Ps_DocumentTag document(false, true);
    const int made[] = {brep_shapes::Box(1, 2, 3), brep_shapes::Sheet(), PpPointBody()};
    std::vector<int> gathered, left;
    for (int i = 0; i < c.bodies; ++i) {
      ASSERT_TRUE(document.AddEntity(made[i]));
      const bool stays = std::count(c.left.begin(), c.left.end(), i) > 0;
      (stays ? left : gathered).push_back(made[i]);
    }
    ImportEvents events;
    zilktest::KernelScript script;
    if (c.refused != nullptr) script.AnswerAfter(c.refused, c.passed, zilkmil::kResultBadArgument);
    {
      ZILKGenericBRepImporter importer(&document);
      EXPECT_EQ(importer.DoPostProcess().Code(), zilk_result::kSuccess);
    }
    EXPECT_EQ(PpBodies(document), left);
    EXPECT_EQ(events.warnings.empty(), c.refused == nullptr);
    if (gathered.empty() && c.bodies > 0) {
      EXPECT_EQ(document.GetNumberOfAssemblies(), 0);
      continue;
    }
    ASSERT_EQ(document.GetNumberOfAssemblies(), 1);
    const int assembly = Ps_TagValue(document.GetAssemblyAt(0));
    std::vector<int> placed;
    for (const int instance : List(ZILKMILAssemblyGetInstances, assembly)) {
      ZILKMILInstanceDef def;
      EXPECT_EQ(ZILKMILInstanceGetData(instance, &def), zilkmil::kResultOk);
      EXPECT_EQ(def.transform, 0);
      placed.push_back(def.part);
    }
    std::sort(placed.begin(), placed.end());
    std::sort(gathered.begin(), gathered.end());
    EXPECT_EQ(placed, gathered);
  }
}

// A sample model with a solid, read through the peer connector and imported with the default
// options by the framework's steps: every body ends valid by the kernel check and the engine's
// analyzer, or is told once as unhealed; the summary counts what the document holds.
using PostProcessModels = ConnectorSession;

TEST_F(PostProcessModels, TopImportsValidOrReported) {
  trim_route::PeerModel model("occ/Top.brep");
  Ps_DocumentTag target(false, true);
  ZILKConverter converter;
  ASSERT_TRUE(target.SetTranslationContext(&converter).IsSuccess());
  ImportEvents events;
  std::vector<std::string> items;
  {
    ZILKGenericBRepImporter importer(&target);
    ASSERT_TRUE(importer.ProcessUserOptions().IsSuccess());
    // A body made with faults the kernel check finds is kept for the healing, and the import
    // says so by a partial success.
    const ZILPResult imported = importer.DoImport(model.exporter.get());
    EXPECT_TRUE(imported.Code() == zilk_result::kSuccess ||
                imported.Code() == zilk_result::kPartialSuccess)
        << imported.Code();
    EXPECT_EQ(importer.DoPostProcess().Code(), zilk_result::kSuccess);
    items = PpItems(importer);
  }
  // A body the repairs leave with faults makes the import partial.
  const ZILPResult judged = target.JudgeImportedBodies();
  ASSERT_TRUE(target.SetTranslationContext(nullptr).IsSuccess());

  const std::vector<int> bodies = PpBodies(target);
  ASSERT_FALSE(bodies.empty());
  const std::vector<std::string> unhealed = PpUnhealed(events.warnings);
  int solids = 0;
  for (size_t i = 0; i < bodies.size(); ++i) {
    int type = -1;
    EXPECT_EQ(ZILKMILBodyGetType(bodies[i], &type), zilkmil::kResultOk);
    solids += type == zilkmil::kBodyTypeSolid;
    const TopoDS_Shape shape = zilktest::KernelBodyShape(bodies[i]);
    const bool valid =
        zt::FaultCount(bodies[i]) == 0 && !shape.IsNull() && BRepCheck_Analyzer(shape).IsValid();
    const std::string head = "Body " + std::to_string(i + 1) + " of the document";
    const long told = std::count_if(unhealed.begin(), unhealed.end(), [&](const std::string& w) {
      return w.rfind(head + " ", 0) == 0;
    });
    EXPECT_EQ(told, valid ? 0 : 1) << head << (valid ? " is valid" : " is invalid");
  }
  EXPECT_EQ(judged.Code(), unhealed.empty() ? zilk_result::kSuccess : zilk_result::kPartialSuccess);
  EXPECT_GE(solids, 1);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[1], "Solid Bodies " + std::to_string(solids));
}

}  // namespace
