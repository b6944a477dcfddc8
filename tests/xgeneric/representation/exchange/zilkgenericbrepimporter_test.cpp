// The B-rep importer's loop and routes: the route each body is sent down as the registry's route
// options say (per-source forms first), the stages and their weights, what the import answers of
// the source it got, only this call's bodies handed to the document, and a body whose routes fail
// leaving the partition exactly as it was before it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "brep_importer_fixture.h"
#include "dravo/gk_importmachine.h"
#include "dravo/zilk_end_translate_entity_event.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_importcontext.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/document/ps_documenttag.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_reference_handle.h"
#include "zilkmil/zilkmil.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/kernel_script.h"
#include "zilktest/partition_state.h"

namespace {

using brep_import::BodyShape;
using brep_import::RecordingImporter;
using brep_import::RouteCall;
using brep_import::ShapeDocument;
using brep_import::ShapeExporter;

using BRepImport = BRepExporterSession;

// A route option of the XGeneric target: the plain form, or the per-source form of the tests'
// own source system (registered here, as a host registers its per-source forms).
struct RouteOption {
  const wchar_t* route;
  bool value;
  bool perSource = false;
};

std::wstring Key(const wchar_t* route, bool perSource) {
  std::wstring key = std::wstring(L"/XGeneric/") + route;
  if (!perSource) return key;
  key += L"|";
  for (const char* c = brep_import::kSourceSystem; *c; ++c) key += static_cast<wchar_t>(*c);
  return key;
}

// Every option back to its default, and the per-source forms of the tests' own source system
// saying what the plain forms say. A form stays registered for the process, with the default
// it was registered with: registered right after a reset, that is the plain form's default, so
// later tests that reset the registry find the forms deciding nothing.
void ResetRoutes() {
  for (Gk_Option* option : Gk_OptionDoc::fetchOptions(L"/XGeneric")) option->ResetToDefault();
  for (const wchar_t* route :
       {Gk_ImportMachine::kTplgy, Gk_ImportMachine::kTplgyToTrim, Gk_ImportMachine::kTrim,
        Gk_ImportMachine::kWire, Gk_ImportMachine::kPoint}) {
    bool plain = false;
    Gk_Option* base = Gk_OptionDoc::fetchOption(Key(route, false));
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(base->GetValue(plain).IsSuccess());
    Gk_Option* form = Gk_OptionDoc::addOption(Key(route, true).c_str(), plain);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->SetValue(plain).IsSuccess());
  }
}

// A plain option set by a case carries its per-source form along (the form would decide
// otherwise); a per-source option set after it decides for the source alone.
void SetRoute(const RouteOption& option) {
  Gk_Option* found = Gk_OptionDoc::fetchOption(Key(option.route, option.perSource));
  ASSERT_NE(found, nullptr);
  ASSERT_TRUE(found->SetValue(option.value).IsSuccess());
  if (option.perSource) return;
  if (Gk_Option* form = Gk_OptionDoc::fetchOption(Key(option.route, true))) {
    ASSERT_TRUE(form->SetValue(option.value).IsSuccess());
  }
}

RouteCall Topology(uintptr_t body) {
  return {"Topology", body};
}
RouteCall ShellTopology(uintptr_t body) {
  return {"ShellTopology", body};
}
RouteCall Trim(uintptr_t body, bool sew, bool walkLumps) {
  return {"Trim", body, sew, walkLumps};
}
RouteCall Wire(uintptr_t body, bool asWires) {
  return {"Wire", body, false, false, asWires};
}

// ---- The route table --------------------------------------------------------------------------

TEST_F(BRepImport, EachBodyTakesTheRoutesItsOptionsOpen) {
  using W = Gk_ImportMachine;
  const struct {
    const char* name;
    BodyShape shape;
    std::vector<RouteOption> options;
    std::vector<RouteCall> calls;
  } cases[] = {
      {"lumps", {1, 0, 0, 0, 0}, {}, {Topology(1)}},
      {"lumps to trimmed sheets",
       {1, 0, 0, 0, 0},
       {{W::kTplgy, false}, {W::kTplgyToTrim, true}},
       {Trim(1, true, true)}},
      {"lumps to trimmed sheets, not sewn",
       {1, 0, 0, 0, 0},
       {{W::kTplgy, false}, {W::kTplgyToTrim, true}, {W::kTplgyToTrimStitch, false}},
       {Trim(1, false, true)}},
      {"lumps to sheets by the topology route",
       {1, 0, 0, 0, 0},
       {{W::kTplgy, false}, {W::kTplgyToTrim, true}, {L"ImportSolidAsSheetUsingTopolRoute", true}},
       {Topology(1)}},
      {"lumps to wires",
       {1, 0, 0, 0, 0},
       {{W::kTplgy, false}, {W::kTplgyToWire, true}},
       {Wire(1, true)}},
      {"lumps, every solid route closed", {1, 0, 0, 0, 0}, {{W::kTplgy, false}}, {}},
      {"shells", {0, 1, 0, 0, 0}, {}, {Trim(1, true, false)}},
      {"shells, not sewn", {0, 2, 0, 0, 0}, {{W::kTrimStitch, false}}, {Trim(1, false, false)}},
      {"shells as topology",
       {0, 1, 0, 0, 0},
       {{L"ImportSingleFace2DShellAsTopology", true}},
       {ShellTopology(1)}},
      // The lumps take the solid route and the shells the shell-wise one: each part once.
      {"lumps and shells as topology",
       {1, 1, 0, 0, 0},
       {{L"ImportSingleFace2DShellAsTopology", true}},
       {Topology(1), ShellTopology(1)}},
      {"shells, trim closed", {0, 1, 0, 0, 0}, {{W::kTrim, false}}, {}},
      {"faces only", {0, 0, 4, 0, 0}, {}, {Topology(1)}},
      {"wires", {0, 0, 0, 2, 0}, {}, {Wire(1, false)}},
      {"wires, wire route closed", {0, 0, 0, 2, 0}, {{W::kWire, false}}, {}},
      {"acorns", {0, 0, 0, 0, 1}, {}, {Wire(1, false)}},
      {"acorns, point route closed", {0, 0, 0, 0, 1}, {{W::kPoint, false}}, {}},
      {"lumps and wires: two routes", {1, 0, 0, 1, 0}, {}, {Topology(1), Wire(1, false)}},
      {"lumps and shells: two routes", {1, 1, 0, 0, 0}, {}, {Topology(1), Trim(1, true, false)}},
      // The per-source form decides for its source, whatever the plain form says.
      {"per-source topology closed",
       {1, 0, 0, 0, 0},
       {{W::kTplgy, false, true}, {W::kTplgyToTrim, true}},
       {Trim(1, true, true)}},
      {"per-source trim opened",
       {0, 1, 0, 0, 0},
       {{W::kTrim, false}, {W::kTrim, true, true}},
       {Trim(1, true, false)}},
      {"per-source wire closed", {0, 0, 0, 1, 0}, {{W::kWire, false, true}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetRoutes();
    for (const RouteOption& option : c.options) SetRoute(option);

    Ps_DocumentTag target(false, true);
    ZILKDocumentHandle source(new ShapeDocument());
    ShapeExporter exporter(source.Get(), {c.shape});
    RecordingImporter importer(&target);
    brep_import::ImportEvents events;
    const ZILPResult result = importer.DoImport(&exporter);

    EXPECT_EQ(importer.calls, c.calls);
    // A body that took a route came into the document; one that took none was left out by the
    // options, which is nothing to import and nothing lost.
    const bool routed = !c.calls.empty();
    EXPECT_EQ(result.Code(), routed ? zilk_result::kSuccess : zilk_result::kNothingToImport);
    EXPECT_EQ(target.GetNumberOfSolids(), routed ? static_cast<int>(c.calls.size()) : 0);
    EXPECT_TRUE(events.warnings.empty());
    EXPECT_EQ(events.entities, std::vector<std::string>{"Body 1"});
  }
  ResetRoutes();
}

// screw.step read by the peer connector: its solid goes down the route its options open.
TEST_F(BRepImport, PeerSourceBodiesFollowTheRouteOptions) {
  ZILKDocumentHandle source(new ZILKPeerDocument(true, false, ZILKPeerDocument::kStep));
  // The engine's STEP reader registers its controllers once per process and never frees them.
  const zilktest::EngineAllocations reading;
  ASSERT_TRUE(source
                  ->SetFileHandle(ZILKFileHandle(
                      new ZILKFile(ZILKFilePath("/usr/share/opencascade/data/step/screw.step"))))
                  .IsSuccess());
  ASSERT_TRUE(source->DoLoad().IsSuccess());
  ZILKExportRepresentation* made = nullptr;
  ASSERT_TRUE(source->GetVantorExportRep(ZILKRepType(zilk_rep_type::kBRep), made).IsSuccess());
  ZILKHandle<ZILKExportRepresentation> held(made);
  auto* exporter = dynamic_cast<ZILKBRepExporter*>(made);
  ASSERT_NE(exporter, nullptr);
  int bodies = 0;
  ASSERT_TRUE(exporter->GetNumberOfBodies(bodies).IsSuccess());
  ASSERT_GT(bodies, 0);

  using W = Gk_ImportMachine;
  const struct {
    const char* name;
    std::vector<RouteOption> options;
    const char* route;  // of every body; null for none
    bool walkLumps;
  } cases[] = {
      {"solids by topology", {}, "Topology", false},
      {"solids as trimmed sheets", {{W::kTplgy, false}, {W::kTplgyToTrim, true}}, "Trim", true},
      {"solids as wires", {{W::kTplgy, false}, {W::kTplgyToWire, true}}, "Wire", false},
      {"solids left out", {{W::kTplgy, false}}, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetRoutes();
    for (const RouteOption& option : c.options) SetRoute(option);
    Ps_DocumentTag target(false, true);
    RecordingImporter importer(&target);
    const ZILPResult result = importer.DoImport(exporter);
    if (c.route == nullptr) {
      EXPECT_TRUE(importer.calls.empty());
      EXPECT_EQ(result.Code(), zilk_result::kNothingToImport);
      continue;
    }
    EXPECT_EQ(result.Code(), zilk_result::kSuccess);
    ASSERT_EQ(static_cast<int>(importer.calls.size()), bodies);
    for (int i = 0; i < bodies; ++i) {
      ZILKIdentifier body;
      ASSERT_TRUE(exporter->GetBodyAt(i, body).IsSuccess());
      EXPECT_EQ(importer.calls[i].route, c.route);
      EXPECT_EQ(importer.calls[i].entity, body.GetEntityValue());
      EXPECT_EQ(importer.calls[i].walkLumps, c.walkLumps);
    }
    EXPECT_EQ(target.GetNumberOfSolids(), bodies);
  }
}

// ---- Stages, results and the document -----------------------------------------------------------

TEST_F(BRepImport, GroupsRunUnderTheirStagesWithTheirShareOfTheWeight) {
  const struct {
    const char* name;
    std::vector<BodyShape> bodies;
    int surfaces, curves, points;
    std::vector<brep_import::Stage> stages;  // started, in order
    uint32_t result;
  } cases[] = {
      {"three bodies and a free curve",
       {brep_import::kSolid, brep_import::kSolid, brep_import::kSolid},
       0,
       1,
       0,
       {{"Body", 3, 0.45}, {"FreeCurve", 1, 0.15}},
       // The counts source gives no geometry: the free curve made nothing, and the caller is told.
       zilk_result::kPartialSuccess},
      {"free points only", {}, 0, 0, 2, {{"FreePoint", 2, 0.6}}, zilk_result::kFailure},
      {"every group",
       {brep_import::kSolid},
       1,
       1,
       1,
       {{"Body", 1, 0.15},
        {"FreeSurface", 1, 0.15},
        {"FreeCurve", 1, 0.15},
        {"FreePoint", 1, 0.15}},
       zilk_result::kPartialSuccess},
      {"bodies only",
       {brep_import::kSolid, brep_import::kSolid},
       0,
       0,
       0,
       {{"Body", 2, 0.6}},
       zilk_result::kSuccess},
      {"nothing at all", {}, 0, 0, 0, {}, zilk_result::kNothingToImport},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ps_DocumentTag target(false, true);
    ZILKDocumentHandle source(new ShapeDocument());
    ShapeExporter exporter(source.Get(), c.bodies, c.surfaces, c.curves, c.points);
    RecordingImporter importer(&target);
    brep_import::ImportEvents events;
    EXPECT_EQ(importer.DoImport(&exporter).Code(), c.result);

    const std::vector<brep_import::Stage> started = events.Started();
    ASSERT_EQ(started.size(), c.stages.size());
    for (size_t i = 0; i < started.size(); ++i) {
      EXPECT_EQ(started[i].name, c.stages[i].name);
      EXPECT_EQ(started[i].count, c.stages[i].count);
      EXPECT_NEAR(started[i].weight, c.stages[i].weight, 1e-12);
      EXPECT_EQ(events.Finished(c.stages[i].name), 1) << c.stages[i].name;
    }
    EXPECT_EQ(target.GetNumberOfSolids(), static_cast<int>(c.bodies.size()));
  }
}

TEST_F(BRepImport, AnExporterOfAnotherTypeImportsNothing) {
  Ps_DocumentTag target(false, true);
  ZILKDocumentHandle source(new ShapeDocument());
  ShapeExporter exporter(source.Get(), {brep_import::kSolid}, 0, 0, 0, "Assembly");
  RecordingImporter importer(&target);
  brep_import::ImportEvents events;
  EXPECT_EQ(importer.DoImport(&exporter).Code(), zilk_result::kFailure);
  EXPECT_TRUE(importer.calls.empty());
  EXPECT_TRUE(events.stages.empty());
  EXPECT_EQ(importer.GetNumberOfCreatedBodies(), 0);
  EXPECT_EQ(target.GetNumberOfSolids(), 0);
  EXPECT_EQ(importer.DoImport(nullptr).Code(), zilk_result::kNullArgument);
}

TEST_F(BRepImport, CreatedBodiesOutsideTheListAreNull) {
  Ps_DocumentTag target(false, true);
  ZILKDocumentHandle source(new ShapeDocument());
  ShapeExporter exporter(source.Get(), {brep_import::kSolid, brep_import::kSolid});
  RecordingImporter importer(&target);
  EXPECT_EQ(importer.GetCreatedBodyAt(0), nullptr);
  ASSERT_EQ(importer.DoImport(&exporter).Code(), zilk_result::kSuccess);
  ASSERT_EQ(importer.GetNumberOfCreatedBodies(), 2);
  for (int i : {-1, 2, 100}) EXPECT_EQ(importer.GetCreatedBodyAt(i), nullptr) << i;
  // In creation order, as the document lists them.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(importer.GetCreatedBodyAt(i), target.GetSolidAt(i));
}

// A second import adds its own bodies only: the first import's are listed already.
TEST_F(BRepImport, ASecondImportAddsOnlyItsOwnBodies) {
  Ps_DocumentTag target(false, true);
  ZILKDocumentHandle source(new ShapeDocument());
  ShapeExporter exporter(source.Get(), {brep_import::kSolid, brep_import::kSolid});
  RecordingImporter importer(&target);
  ASSERT_EQ(importer.DoImport(&exporter).Code(), zilk_result::kSuccess);
  ASSERT_EQ(target.GetNumberOfSolids(), 2);
  ASSERT_EQ(importer.DoImport(&exporter).Code(), zilk_result::kSuccess);
  EXPECT_EQ(target.GetNumberOfSolids(), 4);
  EXPECT_EQ(importer.GetNumberOfCreatedBodies(), 4);
  std::vector<Ps_BodyTag*> listed;
  for (int i = 0; i < 4; ++i) {
    listed.push_back(target.GetSolidAt(i));
    EXPECT_EQ(target.GetSolidAt(i), importer.GetCreatedBodyAt(i)) << i;
  }
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(listed[i], listed[j]) << "listed twice";
}

// What a route declares of the bodies it made is answered by the importer after the import.
TEST_F(BRepImport, LinksTheRoutesDeclareAreAnsweredAfterTheImport) {
  Ps_DocumentTag target(false, true);
  ZILKDocumentHandle source(new ShapeDocument());
  ShapeExporter exporter(source.Get(), {brep_import::kSolid, brep_import::kSolid});
  RecordingImporter importer(&target);
  importer.work = [&](RecordingImporter& self, const RouteCall& call) {
    const ZILPResult made = RecordingImporter::MakeBox(self, call);
    void* body = self.GetCreatedBodyAt(self.GetNumberOfCreatedBodies() - 1);
    ZILKIdentifier from;
    EXPECT_TRUE(exporter.GetBodyAt(static_cast<int>(call.entity) - 1, from).IsSuccess());
    EXPECT_TRUE(ZILKEndTranslateEntityEvent::Fire(
        zilk_result::kSuccess, from,
        ZILKIdentifier(body, "ZILKBRepTypeBody", nullptr, "Ps_BodyTag")));
    return made;
  };
  ASSERT_EQ(importer.DoImport(&exporter).Code(), zilk_result::kSuccess);
  EXPECT_EQ(ZILKEndTranslateEntityEvent::GetReceiver(), nullptr) << "the import's scope is over";
  for (int i = 0; i < 2; ++i) {
    ZILKIdentifier from;
    ASSERT_TRUE(exporter.GetBodyAt(i, from).IsSuccess());
    ZILKIdentifiers made;
    ASSERT_TRUE(importer.GetEntitiesCreatedFrom(from, made).IsSuccess()) << i;
    ASSERT_EQ(made.Count(), 1);
    EXPECT_EQ(made.At(0).GetEntity(), target.GetSolidAt(i));
  }
}

// A body whose lumps the source does not give makes nothing by any route; the forms on
// identifiers and the older entry points reach the routes.
TEST_F(BRepImport, RoutesMakeNothingOfABodyWithoutFaces) {
  Ps_DocumentTag target(false, true);
  ZILKDocumentHandle source(new ShapeDocument());
  ShapeExporter exporter(source.Get(), {brep_import::kSolid});
  ZILKGenericBRepImporter importer(&target);
  Gk_ImportContext context(&target, source.Get());
  ZILKIdentifier body;
  ASSERT_TRUE(exporter.GetBodyAt(0, body).IsSuccess());
  // The topology route has its creator: it answers success and makes nothing of a body whose
  // lumps the source does not give.
  EXPECT_EQ(importer.CreateTopologyBody(&exporter, body, &context).Code(), zilk_result::kSuccess);
  const ZILPResult results[] = {
      importer.CreateTrimmedBodyFromId(&exporter, body, &context, true, true),
      importer.ImportAsTrim(&exporter, body.GetEntity(), &context, true),
  };
  // The trim route finds no face to make a sheet of: a failure.
  for (const ZILPResult& r : results) EXPECT_EQ(r.Code(), zilk_result::kFailure);
  // The wire route has its creator: a body with no wire, acorn or face edge makes nothing there.
  EXPECT_EQ(importer.CreateWireBodyFromId(&exporter, body, &context, true).Code(),
            zilk_result::kSuccess);
  EXPECT_EQ(importer.ImportAsWire(&exporter, body.GetEntity(), &context).Code(),
            zilk_result::kSuccess);
  EXPECT_EQ(importer.CreateTrimmedBody(&exporter, body.GetEntity(), nullptr, true, true).Code(),
            zilk_result::kFailure);
  EXPECT_EQ(importer.GetNumberOfCreatedBodies(), 0);
  // Through the import: the body is lost, and said to be.
  brep_import::ImportEvents events;
  EXPECT_EQ(importer.DoImport(&exporter).Code(), zilk_result::kFailure);
  EXPECT_EQ(target.GetNumberOfSolids(), 0);
  EXPECT_EQ(events.warnings.size(), 1u);
}

TEST_F(BRepImport, ForwardsToTheDocumentAndRefusesWithoutOne) {
  Ps_DocumentTag target(false, true);
  ZILKGenericBRepImporter importer(&target);
  const int box = brep_shapes::Box(1.0, 1.0, 1.0);
  ASSERT_NE(box, 0);
  EXPECT_TRUE(importer.AddBody(Ps_TagPointer<void>(box)));
  EXPECT_FALSE(importer.AddBody(nullptr));
  EXPECT_EQ(target.GetNumberOfSolids(), 1);
  int assembly = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  EXPECT_TRUE(importer.AddAssembly(Ps_TagPointer<void>(assembly)));
  EXPECT_EQ(target.GetNumberOfAssemblies(), 1);

  ZILKGenericBRepImporter orphan(nullptr);
  EXPECT_FALSE(orphan.AddBody(Ps_TagPointer<void>(box)));
  EXPECT_FALSE(orphan.AddAssembly(Ps_TagPointer<void>(assembly)));
  EXPECT_EQ(orphan.GetCreatedBodyAt(0), nullptr);
}

// ---- Nothing half-built -------------------------------------------------------------------------

// A route that makes a body, a curve and a surface, then meets a kernel failure.
struct Failing {
  enum Way { kThrows, kAnswersWithNothing };
  Way way;
  int failingBody;  // 1-based source entity whose route fails
};

ZILPResult MakeThenFail(RecordingImporter& importer, const RouteCall& call, const Failing& f) {
  if (call.entity != static_cast<uintptr_t>(f.failingBody))
    return RecordingImporter::MakeBox(importer, call);
  const int box = brep_shapes::Box(2.0, 2.0, 2.0);
  if (box == 0) return zilk_result::kFailure;
  ZILKMILLineDef line;
  int curve = 0, surface = 0;
  ZILKMILPlaneDef plane;
  if (PS_KERNEL_CALL(ZILKMILCreateLine, &line, &curve) != zilkmil::kResultOk ||
      PS_KERNEL_CALL(ZILKMILCreatePlane, &plane, &surface) != zilkmil::kResultOk) {
    return zilk_result::kFailure;
  }
  if (f.way == Failing::kThrows) importer.AddCreated(box);
  // The transform the test makes the kernel refuse.
  ZILKMILMorphDef identity;
  for (int i = 0; i < 3; ++i) identity.matrix[i][i] = 1.0;
  int transform = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateTransform, &identity, &transform) != zilkmil::kResultOk) {
    if (f.way == Failing::kThrows) Gk_ErrMgr::raise("TRANSFORM_FAILED");
    return zilk_result::kFailure;
  }
  return zilk_result::kSuccess;
}

// The failing body is the last of the source, so that the partition after the import must be the
// one before that body; the bodies before it reach the document.
TEST_F(BRepImport, AFailedBodyLeavesThePartitionAsItWasAndTheOthersReachTheDocument) {
  const struct {
    const char* name;
    Failing::Way way;
    bool rollback;
  } cases[] = {
      {"throws after making a body", Failing::kThrows, true},
      {"answers a failure with geometry only", Failing::kAnswersWithNothing, true},
      {"throws, session rollback off", Failing::kThrows, false},
      {"geometry only, session rollback off", Failing::kAnswersWithNothing, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ps_DocumentTag target(false, true);
    ZILKDocumentHandle source(new ShapeDocument());
    ShapeExporter exporter(source.Get(),
                           {brep_import::kSolid, brep_import::kSolid, brep_import::kSolid});
    RecordingImporter importer(&target);
    const Failing failing{c.way, 3};
    std::unique_ptr<zilktest::PartitionState> before;
    importer.work = [&](RecordingImporter& self, const RouteCall& call) {
      if (call.entity == static_cast<uintptr_t>(failing.failingBody)) {
        before = std::make_unique<zilktest::PartitionState>(partition_);
        zilkmil::test::InjectResult("ZILKMILCreateTransform", zilkmil::kResultBadState);
      }
      // Every route declares what it made of its body before it goes on.
      ZILKIdentifier from;
      EXPECT_TRUE(exporter.GetBodyAt(static_cast<int>(call.entity) - 1, from).IsSuccess());
      EXPECT_TRUE(ZILKEndTranslateEntityEvent::Fire(
          zilk_result::kSuccess, from,
          ZILKIdentifier(reinterpret_cast<void*>(uintptr_t{900}), "ZILKBRepTypeFace", nullptr,
                         "Ps_FaceTag")));
      return MakeThenFail(self, call, failing);
    };
    zilktest::KernelScript script;
    if (!c.rollback) zilktest::RollbackOff(script);
    brep_import::ImportEvents events;
    const ZILPResult result = importer.DoImport(&exporter);

    EXPECT_EQ(result.Code(), zilk_result::kPartialSuccess);
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(before->ExactlyAsItWas());
    EXPECT_EQ(before->NewEntities(), 0);
    EXPECT_EQ(importer.GetNumberOfCreatedBodies(), 2);
    ASSERT_EQ(target.GetNumberOfSolids(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(target.GetSolidAt(i), importer.GetCreatedBodyAt(i));
      int cls = 0;
      EXPECT_EQ(ZILKMILEntityGetClass(Ps_TagValue(target.GetSolidAt(i)), &cls), zilkmil::kResultOk);
      EXPECT_EQ(cls, zilkmil::kClassBody);
    }
    ASSERT_EQ(events.warnings.size(), 1u);
    EXPECT_NE(events.warnings[0].find("Body 3"), std::string::npos) << events.warnings[0];
    // The failed body's links went with its entities; the others' stay.
    for (int i = 0; i < 3; ++i) {
      ZILKIdentifier from;
      ASSERT_TRUE(exporter.GetBodyAt(i, from).IsSuccess());
      ZILKIdentifiers made;
      EXPECT_EQ(importer.GetEntitiesCreatedFrom(from, made).IsSuccess(), i != 2) << i;
    }
  }
}

// An abort while a body is made undoes that body and ends the import.
TEST_F(BRepImport, AnAbortUndoesTheBodyAndStops) {
  for (bool rollback : {true, false}) {
    SCOPED_TRACE(rollback ? "rollback on" : "rollback off");
    Ps_DocumentTag target(false, true);
    ZILKDocumentHandle source(new ShapeDocument());
    ShapeExporter exporter(source.Get(),
                           {brep_import::kSolid, brep_import::kSolid, brep_import::kSolid});
    RecordingImporter importer(&target);
    std::unique_ptr<zilktest::PartitionState> before;
    importer.work = [&](RecordingImporter& self, const RouteCall& call) -> ZILPResult {
      if (call.entity != 2) return RecordingImporter::MakeBox(self, call);
      before = std::make_unique<zilktest::PartitionState>(partition_);
      const ZILPResult made = RecordingImporter::MakeBox(self, call);
      Gk_ErrMgr::requestAbort();
      int type = 0;
      PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetType, Ps_TagValue(self.GetCreatedBodyAt(1)), &type);
      return made;
    };
    zilktest::KernelScript script;
    if (!rollback) zilktest::RollbackOff(script);
    brep_import::ImportEvents events;
    EXPECT_EQ(importer.DoImport(&exporter).Code(), zilk_result::kAborted);
    EXPECT_EQ(importer.calls.size(), 2u) << "the third body is not started";
    EXPECT_EQ(importer.GetNumberOfCreatedBodies(), 1);
    EXPECT_EQ(target.GetNumberOfSolids(), 1);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->NewEntities(), 0);
    if (rollback) {
      EXPECT_TRUE(before->ExactlyAsItWas());
    }
    EXPECT_EQ(events.warnings.size(), 1u);
    EXPECT_FALSE(Gk_ErrMgr::isAbortRequested());
  }
}

}  // namespace
