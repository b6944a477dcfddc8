// The trim creator on sample models read through the peer connector: the wedge's faces made into
// sheets and sewn into its solid, or left apart; the stage weights, the per-face events and
// callbacks, of every face of a sheet of many; XGeneric_MakeG1 off while faces are trimmed and back
// afterwards, also when an abort ends the route; a face whose sheet cannot be made said once and
// the route answering partial success; nothing made answered as a failure after the error event; a
// topology route that fails falling back to the trim route; a lone face trimmed by its 2D curves.
#include "representation/creators/zilkgenerictrimcreator.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_importcontext.h"
#include "gk/gk_optiondoc.h"
#include "representation/creators/trim_creator_fixture.h"
#include "representation/exchange/brep_importer_fixture.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericmfgattributetransfer.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_option_name.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_script.h"
#include "zilktest/test_models.h"

namespace {

namespace zt = zilkmil::testing;
using trim_route::EngineMeasures;
using trim_route::PeerModel;

// Every ErrorMsg text while it lives.
class TcrMessages : public Gk_Observer {
 public:
  TcrMessages() { Ps_OptionDoc::ErrorMsg.observable()->attach(this); }
  ~TcrMessages() override { Ps_OptionDoc::ErrorMsg.observable()->detach(this); }
  void update(const Gk_Observable& source, Event event) override {
    if (event == Event::kText)
      texts.push_back(std::string(source.text().begin(), source.text().end()));
  }
  std::vector<std::string> texts;
};

// The codes of the error events while it lives.
class TcrErrors {
 public:
  TcrErrors()
      : subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& event) {
          if (auto* e = dynamic_cast<const ZILKErrorEvent*>(&event))
            codes.push_back(e->GetError().GetCode().Code());
        }) {}
  std::vector<uint32_t> codes;

 private:
  ZILKEventSubscription subscription_;
};

bool TcrMakeG1() {
  bool on = false;
  EXPECT_TRUE(Ps_OptionDoc::MakeG1->GetValue(on).IsSuccess());
  return on;
}

class TrimCreatorTest : public ConnectorSession {
 protected:
  // The route on the model's first body; the cocoon's bodies come back.
  ZILPResult Trim(PeerModel& model, bool sew, bool walkLumps, std::vector<int>& bodies) {
    Gk_ImportContext context(&target_, model.document.Get());
    Ps_CocoonTag empty;
    ZILKGenericTrimCreator creator(&empty, model.exporter.get(), &context, nullptr);
    const ZILPResult result = creator.TrimFaces(model.Body(0), sew, walkLumps);
    bodies = wire_creator::Bodies(*creator.GetCocoon());
    return result;
  }
  // The faces the route walks for the model's first body.
  static ZILKDynamicArray<ZILKIdentifier> Faces(PeerModel& model) {
    Ps_CocoonTag empty;
    ZILKGenericTrimCreator creator(&empty, model.exporter.get(), nullptr, nullptr);
    return creator.CollectFaces(model.Body(0), true);
  }

  Ps_DocumentTag target_{false, true};
};

// The wedge's faces sewn into its solid: one valid closed body of the source's volume; the
// "TrimFace" stage weighs 0.6 and "Sewing" 0.4; every face counted done, told made through its
// end-translate event and the entity callback, with XGeneric_MakeG1 off while it was trimmed
// and on again afterwards.
TEST_F(TrimCreatorTest, WedgeSewnIntoItsSolidWithEveryFaceTold) {
  PeerModel model("occ/wedge_ok.brep");
  const EngineMeasures source = trim_route::Measure(model.path);
  ASSERT_EQ(source.solids, 1);
  const int n = Faces(model).Count();
  ASSERT_EQ(n, source.faces);
  brep_import::ImportEvents events;
  wire_creator::Reports reports;
  trim_route::FaceCallbacks callbacks;
  int g1On = 0;
  callbacks.watch = [&] { g1On += TcrMakeG1(); };
  std::vector<int> bodies;
  EXPECT_EQ(Trim(model, true, true, bodies).Code(), zilk_result::kSuccess);
  ASSERT_EQ(bodies.size(), 1u);
  int type = -1;
  EXPECT_EQ(ZILKMILBodyGetType(bodies[0], &type), zilkmil::kResultOk);
  EXPECT_EQ(type, zilkmil::kBodyTypeSolid);
  EXPECT_TRUE(trim_route::FaultCodes(bodies[0]).empty());
  EXPECT_NEAR(zt::MassAmount(bodies[0]), source.volume, 1e-6 * source.volume);

  std::vector<brep_import::Stage> started;
  for (const brep_import::Stage& s : events.Started())
    if (s.name == "TrimFace" || s.name == "Sewing") started.push_back(s);
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].name, "TrimFace");
  EXPECT_EQ(started[0].count, n);
  EXPECT_DOUBLE_EQ(started[0].weight, 0.6);
  EXPECT_EQ(started[1].name, "Sewing");
  EXPECT_DOUBLE_EQ(started[1].weight, 0.4);
  EXPECT_EQ(events.Finished("TrimFace"), 1);
  EXPECT_EQ(events.Finished("Sewing"), 1);
  std::vector<std::string> done;
  for (const std::string& e : events.entities)
    if (e.rfind("TrimFace", 0) == 0) done.push_back(e);
  ASSERT_EQ(static_cast<int>(done.size()), n);
  EXPECT_EQ(done.back(), "TrimFace " + std::to_string(n));

  const std::vector<wire_creator::Report> faces = reports.Of("ZILKBRepTypeFace");
  std::set<uintptr_t> sources;
  for (const auto& r : faces) sources.insert(r.source);
  EXPECT_EQ(static_cast<int>(faces.size()), n);
  EXPECT_EQ(static_cast<int>(sources.size()), n);
  EXPECT_EQ(callbacks.Sources(), sources);
  EXPECT_EQ(static_cast<int>(callbacks.pairs.size()), n);
  EXPECT_EQ(g1On, 0) << "XGeneric_MakeG1 is off while faces are trimmed";
  EXPECT_TRUE(TcrMakeG1());
  EXPECT_EQ(Ps_OptionDoc::ImportSurfacePhase.observable()->max(), n);
  EXPECT_EQ(Ps_OptionDoc::ImportSurfacePhase.observable()->done(), n);
  EXPECT_TRUE(Ps_OptionDoc::ImportSurfacePhase.observable()->isOver());
  EXPECT_TRUE(Ps_OptionDoc::StitchPhase.observable()->isOver());
}

// Left apart, one valid sheet per face with the face's area; one stage of weight 1.0. A model of
// one face sewn: nothing to sew, "TrimFace" weighs 1.0 and "Sewing" 0.0, its one sheet kept.
TEST_F(TrimCreatorTest, OneSheetPerFaceWhenNotSewn) {
  const struct {
    const char* file;
    bool sew;
  } cases[] = {{"occ/wedge_ok.brep", false}, {"occ/face.brep", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    PeerModel model(c.file);
    const EngineMeasures source = trim_route::Measure(model.path);
    brep_import::ImportEvents events;
    std::vector<int> bodies;
    EXPECT_EQ(Trim(model, c.sew, true, bodies).Code(), zilk_result::kSuccess);
    ASSERT_EQ(static_cast<int>(bodies.size()), source.faces);
    double area = 0.0;
    for (int body : bodies) {
      EXPECT_EQ(zt::CountOf(ZILKMILBodyGetFaces, body), 1);
      EXPECT_TRUE(trim_route::FaultCodes(body).empty()) << body;
      area += zt::MassAmount(body);
    }
    EXPECT_NEAR(area, source.area, 1e-6 * source.area);
    std::vector<brep_import::Stage> started;
    for (const brep_import::Stage& s : events.Started())
      if (s.name == "TrimFace" || s.name == "Sewing") started.push_back(s);
    ASSERT_EQ(started.size(), c.sew ? 2u : 1u);
    EXPECT_DOUBLE_EQ(started[0].weight, 1.0);
    if (c.sew) {
      EXPECT_DOUBLE_EQ(started[1].weight, 0.0);
    }
  }
}

// A lone face whose edge's 3D curve bows 1e-4 off the 2D curve that bounds it, meeting it at the
// ends (inside the edge's tolerance, as a file's two forms of a trimming curve may): its sheet is
// trimmed by the 2D curves and has the engine's area, where the 3D curve would add 6.7e-4.
TEST_F(TrimCreatorTest, ALoneFaceIsTrimmedByThe2DCurvesThatBoundIt) {
  zt::TempFolder folder;
  const std::string file = folder.File("offcurve.brep");
  {
    const zilktest::EngineAllocations engine;
    TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(), 0.0, 10.0, 0.0, 10.0).Face();
    constexpr double kBow = 1e-4;
    BRep_Builder builder;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
      double first = 0.0, last = 0.0;
      const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
      const gp_Pnt a = curve->Value(first), b = curve->Value(last);
      if (a.Y() > 1e-9 || b.Y() > 1e-9) continue;
      // The edge along y = 0: a parabola through its ends, 1e-4 out of the face at its middle, over
      // the same parameters (x runs with them as on the line).
      TColgp_Array1OfPnt poles(1, 3);
      poles(1) = a;
      poles(2) = gp_Pnt(0.5 * (a.X() + b.X()), -2.0 * kBow, 0.0);
      poles(3) = b;
      TColStd_Array1OfReal knots(1, 2);
      knots(1) = first;
      knots(2) = last;
      TColStd_Array1OfInteger mults(1, 2);
      mults(1) = mults(2) = 3;
      builder.UpdateEdge(edge, new Geom_BSplineCurve(poles, knots, mults, 2), 2 * kBow);
    }
    ASSERT_TRUE(BRepCheck_Analyzer(face).IsValid());
    ASSERT_TRUE(BRepTools::Write(face, file.c_str()));
  }
  PeerModel model(file);
  const EngineMeasures source = trim_route::Measure(model.path);
  ASSERT_EQ(source.faces, 1);
  ASSERT_NEAR(source.area, 100.0, 1e-9);
  std::vector<int> bodies;
  EXPECT_EQ(Trim(model, false, true, bodies).Code(), zilk_result::kSuccess);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_TRUE(trim_route::FaultCodes(bodies[0]).empty());
  EXPECT_NEAR(zt::MassAmount(bodies[0]), source.area, 1e-9 * source.area);
}

// A face the source gives no surface for makes no sheet: the others come (sewn or not), one
// message names the face and the body, the route answers partial success, XGeneric_MakeG1 is on
// again, and every face still counts as done.
TEST_F(TrimCreatorTest, AFaceThatMakesNoSheetIsSaidAndTheOthersCome) {
  for (const bool sew : {false, true}) {
    SCOPED_TRACE(sew ? "sewn" : "apart");
    PeerModel model("occ/wedge_ok.brep");
    const EngineMeasures source = trim_route::Measure(model.path);
    const ZILKDynamicArray<ZILKIdentifier> faces = Faces(model);
    const int n = faces.Count();
    model.exporter->refused = faces[1];
    TcrMessages messages;
    brep_import::ImportEvents events;
    std::vector<int> bodies;
    EXPECT_EQ(Trim(model, sew, true, bodies).Code(), zilk_result::kPartialSuccess);
    ASSERT_FALSE(bodies.empty());
    EXPECT_EQ(static_cast<int>(trim_route::FacesOf(bodies).size()), source.faces - 1);
    if (sew) {
      EXPECT_EQ(bodies.size(), 1u);
    }
    const std::string said = "Face 2 of " + std::to_string(n) + " of body 1 ";
    int naming = 0;
    for (const std::string& t : messages.texts) naming += t.find(said) != std::string::npos;
    EXPECT_EQ(naming, 1);
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_TRUE(TcrMakeG1());
    int done = 0;
    for (const std::string& e : events.entities) done += e.rfind("TrimFace", 0) == 0;
    EXPECT_EQ(done, n);
  }
}

// Nothing made of the body (no faces at all, or its one face refused): the error event with
// 0x1000001 and the same answer; nothing sewn. Without a source there is nothing to do: 0.
TEST_F(TrimCreatorTest, NothingMadeIsAFailure) {
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "its one face refused" : "no faces");
    PeerModel model("occ/face.brep");
    if (refuse) model.exporter->refused = Faces(model)[0];
    Gk_ImportContext context(&target_, model.document.Get());
    Ps_CocoonTag empty;
    ZILKGenericTrimCreator creator(&empty, model.exporter.get(), &context, nullptr);
    TcrErrors errors;
    brep_import::ImportEvents events;
    const ZILKIdentifier body = refuse ? model.Body(0) : ZILKIdentifier();
    EXPECT_EQ(creator.TrimFaces(body, true, false).Code(), zilk_result::kFailure);
    EXPECT_EQ(errors.codes, std::vector<uint32_t>{zilk_result::kFailure});
    EXPECT_EQ(creator.GetCocoon()->GetNumberOfBodies(), 0);
    EXPECT_EQ(events.Finished("Sewing"), 0);
    EXPECT_TRUE(TcrMakeG1());
  }
  Ps_CocoonTag empty;
  ZILKGenericTrimCreator creator(&empty, nullptr, nullptr, nullptr);
  TcrErrors errors;
  EXPECT_EQ(creator.TrimFaces(ZILKIdentifier(), true, true).Code(), zilk_result::kSuccess);
  EXPECT_TRUE(errors.codes.empty());
}

// An abort taken while the faces are trimmed ends the route: it passes on to the caller, with
// XGeneric_MakeG1 on again, the surface phase over and nothing of the route left in the session.
TEST_F(TrimCreatorTest, AnAbortEndsTheRouteWithTheOptionBack) {
  PeerModel model("occ/wedge_ok.brep");
  Gk_ImportContext context(&target_, model.document.Get());
  Ps_CocoonTag empty;
  ZILKGenericTrimCreator creator(&empty, model.exporter.get(), &context, nullptr);
  Gk_ErrMgr::requestAbort();
  EXPECT_THROW((void)creator.TrimFaces(model.Body(0), true, true), Gk_ErrMgr::AbortValue);
  EXPECT_FALSE(Gk_ErrMgr::isAbortRequested());
  EXPECT_TRUE(TcrMakeG1());
  EXPECT_TRUE(Ps_OptionDoc::ImportSurfacePhase.observable()->isOver());
  EXPECT_EQ(creator.GetCocoon()->GetNumberOfBodies(), 0);
  EXPECT_TRUE(zt::ListOf(ZILKMILPartitionAskBodies, partition_).empty());
}

// A face's sheet of several faces (here the cube's six, as a split or a clean-up may leave): each
// face is told, with its tag recorded on it, also from a source without an attribute exporter
// (the peer's), where there is nothing more to ask of the source.
TEST_F(TrimCreatorTest, EveryFaceOfASheetOfManyFacesIsTold) {
  PeerModel model("occ/wedge_ok.brep");
  int cube = 0;
  ASSERT_EQ(zilkmil::ImportBrepFile(zilktest::KernelModel("box10.brep").c_str(), &cube),
            zilkmil::kResultOk);
  const std::vector<int> faces = zt::ListOf(ZILKMILBodyGetFaces, cube);
  ASSERT_EQ(faces.size(), 6u);
  Gk_ImportContext context(&target_, model.document.Get());
  Ps_CocoonTag empty;
  ZILKGenericTrimCreator creator(&empty, model.exporter.get(), &context, nullptr);
  const ZILKIdentifier source = Faces(model)[0];
  wire_creator::Reports reports;
  trim_route::FaceCallbacks callbacks;
  {
    const Gk_EntityCallback callback =
        Gk_ImportMachine::fetchCallbackForEntity("TrimFace", nullptr, nullptr, false);
    ZILKDynamicArray<Ps_BodyTag*> bodies;
    bodies.Add(Ps_TagPointer<Ps_BodyTag>(cube));
    creator.TellFaces(source, bodies, callback);
  }
  std::set<int> told;
  for (const wire_creator::Report& r : reports.Of("ZILKBRepTypeFace")) {
    EXPECT_EQ(r.source, source.GetEntityValue());
    told.insert(r.tag);
  }
  EXPECT_EQ(told, std::set<int>(faces.begin(), faces.end()));
  EXPECT_EQ(callbacks.pairs.size(), 6u);
  for (int face : faces) {
    int tag = 0;
    EXPECT_TRUE(ZILKGenericMfgAttributeTransfer::GetAttTag(face, tag)) << face;
    EXPECT_EQ(tag, face);
  }
  EXPECT_EQ(ZILKMILDeleteEntity(1, &cube), zilkmil::kResultOk);
}

// The topology route's fallback sews unless a failed body is to be exploded, as the stitch option
// of the fallback says.
TEST_F(TrimCreatorTest, TheFallbackSewsAsItsOptionsSay) {
  const struct {
    bool explode;
    bool stitch;
    bool sews;
  } cases[] = {{false, true, true}, {false, false, false}, {true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.explode) + " " + std::to_string(c.stitch));
    Gk_Option* explode = Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_Import_ExplodeIfFailed);
    Gk_Option* stitch = Gk_OptionDoc::fetchOption(
        ZILKOptionName::XGeneric_Import_Mode_Solid_Tplgy_false_Trim_true_Stitch);
    ASSERT_NE(explode, nullptr);
    ASSERT_NE(stitch, nullptr);
    ASSERT_TRUE(explode->SetValue(c.explode).IsSuccess());
    ASSERT_TRUE(stitch->SetValue(c.stitch).IsSuccess());
    EXPECT_EQ(Ps_TrimRouteStitches(), c.sews);
  }
}

// The topology route forced to fail (the kernel refuses the wedge's solid) falls back to the trim
// route, which still gives the solid: one valid closed body of the source's volume, the only body
// in the partition.
TEST_F(TrimCreatorTest, AFailedTopologyRouteFallsBackToTheTrimRoute) {
  PeerModel model("occ/wedge_ok.brep");
  const EngineMeasures source = trim_route::Measure(model.path);
  ZILPResult result = zilk_result::kFailure;
  {
    ZILKGenericBRepImporter importer(&target_);
    zilktest::KernelScript script;
    script.Answer("ZILKMILCreateSolidTplgy", zilkmil::kResultFailure);
    result = importer.DoImport(model.exporter.get());
    EXPECT_EQ(script.Calls("ZILKMILCreateSolidTplgy"), 1) << "the topology route was refused";
  }
  EXPECT_EQ(result.Code(), zilk_result::kSuccess);
  ASSERT_EQ(target_.GetNumberOfSolids(), 1);
  const int body = Ps_TagValue(target_.GetSolidAt(0));
  int type = -1;
  EXPECT_EQ(ZILKMILBodyGetType(body, &type), zilkmil::kResultOk);
  EXPECT_EQ(type, zilkmil::kBodyTypeSolid);
  EXPECT_TRUE(trim_route::FaultCodes(body).empty());
  EXPECT_EQ(zt::CountOf(ZILKMILBodyGetFaces, body), source.faces);
  EXPECT_NEAR(zt::MassAmount(body), source.volume, 1e-6 * source.volume);
  EXPECT_EQ(zt::ListOf(ZILKMILPartitionAskBodies, partition_), std::vector<int>{body});
}

}  // namespace
