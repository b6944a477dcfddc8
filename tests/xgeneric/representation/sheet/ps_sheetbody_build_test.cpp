// A face's sheet build on faces of sample models read through the peer connector, and on polygon
// faces of a plane: the sheet (or the bodies that replace it) passes the kernel check and the
// engine's analyzer with the face's area; a faulty or missing first sheet is made again from the
// other kind of edge geometry, and a rebuild given up brings the first sheet back; a faulty sheet
// whose loops bound regions of their own becomes one sheet per loop when asked. On every way out
// the session's self-intersection and continuity checks are as they were, the messages are on the
// session stream, and nothing is left in the partition but what the build hands out.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <GProp_GProps.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "geom/curve_test_support.h"
#include "gk/gk_errmgr.h"
#include "representation/sheet/sheetbody_fixture.h"
#include "representation/sheet/sheetbody_loops_fixture.h"
#include "representation/sheet/sheetbody_models_fixture.h"
#include "session_text_capture.h"
#include "util/ps_optiondoc.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"
#include "zilktest/sample_models.h"

namespace sheet_build {

using curve_test::OptionScope;
using sheet_loops::PolygonFaceExporter;
using sheet_loops::Rectangle;
using sheet_models::Model;
using sheetbody_test::CountOf;
using sheetbody_test::ExpectSoundSheet;

constexpr const char* kRebuildMessage = "Attempting to reconstruct sheet";
constexpr const char* kFailedMessage = "Sheet create failed.";
constexpr const char* kSheetMaker = "ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves";

// Builds with the session's checks switched the other way from the build's own (self-intersection
// on, continuity off): both are found so afterwards.
bool BuildKeepingSwitches(Ps_SheetBody& body, const ZILKIdentifier& face,
                          ZILKBRepExporter* exporter) {
  const ZILKMILLogical selfIntersection = ZILKMILSessionIsSelf_X_CheckEnabled();
  const ZILKMILLogical continuity = ZILKMILSessionIsContinuityCheckEnabled();
  ZILKMILSessionSetSelf_X_CheckFlag(1);
  ZILKMILSessionSetContinuityCheckFlag(0);
  const bool built = body.Build(face, exporter);
  EXPECT_EQ(ZILKMILSessionIsSelf_X_CheckEnabled(), 1) << "the self-intersection check";
  EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), 0) << "the continuity check";
  ZILKMILSessionSetSelf_X_CheckFlag(selfIntersection);
  ZILKMILSessionSetContinuityCheckFlag(continuity);
  return built;
}

// The body check's next answers: `calls` times the one fault.
void ScriptFault(int code, int calls) {
  ZILKMILCheckError fault;
  fault.code = code;
  zilkmil::test::InjectFaults("ZILKMILCheckBody", {fault}, calls);
}

double TotalArea(const std::vector<int>& bodies) {
  double area = 0.0;
  for (const int body : bodies) area += sheet_models::SheetArea(body);
  return area;
}

void DeleteAll(const std::vector<int>& bodies) {
  for (const int body : bodies) sheet_models::DeleteSheetWithGeometry(body);
}

// Faces of a sample model read through the peer connector, with the engine's own faces to measure
// them by.
class SheetBuildModels : public sheet_models::SheetModels {
 protected:
  void SetUp() override {
    sheet_models::SheetModels::SetUp();
    if (HasFatalFailure()) return;
    shape_ = zilkmil::testing::ReadModel(sheet_models::ModelPath(GetParam().file));
    sheet_models::PeerOrderFaces(shape_, reference_);
    ASSERT_EQ(reference_.Extent(), static_cast<int>(tally_.faces.size()));
  }
  void TearDown() override {
    zilkmil::test::ClearInjections();
    sheet_models::SheetModels::TearDown();
  }

  // The face of the peer's order, counted from 1.
  ZILKIdentifier Face(int index) {
    const std::vector<uintptr_t> faces(tally_.faces.begin(), tally_.faces.end());
    return Id(faces.at(static_cast<size_t>(index - 1)), ZILKBRepExporter::ZILKBRepTypeFace);
  }
  int Loops(int index) {
    int loops = 0;
    EXPECT_TRUE(exporter_->GetNumberOfLoopsFromFace(Face(index), loops).IsSuccess());
    return loops;
  }
  // The engine's area of the face, and how far a sheet trimmed by its edges' curves may be off it
  // (those curves lie anywhere within their edges' tolerances of the face's boundary).
  double FaceArea(int index) const {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(TopoDS::Face(reference_(index)), props, 1e-9);
    return props.Mass();
  }
  double AreaSlack(int index) const {
    return 1e-6 * FaceArea(index) + sheet_models::ToleranceBand(TopoDS::Face(reference_(index)));
  }

  // A fresh sheet body builds the face; the bodies it hands out, each a sound sheet.
  std::vector<int> BuildFace(int index, bool expectBuilt, ZILKBRepExporter* exporter = nullptr) {
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    ZILKIdentifier face = Face(index);
    if (exporter != nullptr)
      face = ZILKIdentifier(face.GetEntity(), ZILKBRepExporter::ZILKBRepTypeFace, exporter, "");
    EXPECT_EQ(BuildKeepingSwitches(*body_, face, exporter != nullptr ? exporter : exporter_),
              expectBuilt)
        << "face " << index;
    const ZILKDynamicArray<Ps_BodyTag*> handed = body_->GetBodies();
    std::vector<int> bodies;
    for (Ps_BodyTag* body : handed) bodies.push_back(Ps_TagValue(body));
    for (const int body : bodies) ExpectSoundSheet(body, "face " + std::to_string(index));
    // The trim data went with the build: nothing of it is left for the sheet body to hold.
    EXPECT_TRUE(PCurves().empty());
    EXPECT_EQ(Surface(), 0);
    return bodies;
  }

  // The face's sheet: one sound body of the face's area.
  void ExpectFaceSheet(int index, const std::vector<int>& bodies) {
    ASSERT_EQ(bodies.size(), 1u) << "face " << index;
    EXPECT_NEAR(TotalArea(bodies), FaceArea(index), AreaSlack(index)) << "face " << index;
  }

  TopoDS_Shape shape_;
  TopTools_IndexedMapOfShape reference_;
};

// A peer exporter whose coedges of the face's loops from a given one on have no 2D curves.
class PCurvelessLoops : public ZILKPeerBRepExporter {
 public:
  PCurvelessLoops(ZILKPeerDocument* document, int fromLoop)
      : ZILKPeerBRepExporter(document), fromLoop_(fromLoop) {}
  ZILPResult GetLoopFromFaceAt(const ZILKIdentifier& face, int& index,
                               ZILKIdentifier& loop) override {
    loop_ = index;
    return ZILKPeerBRepExporter::GetLoopFromFaceAt(face, index, loop);
  }
  ZILPResult GetCoedgePCurve(const ZILKIdentifier& coedge, ZILKIdentifier& pcurve) override {
    if (loop_ < fromLoop_) return ZILKPeerBRepExporter::GetCoedgePCurve(coedge, pcurve);
    pcurve = ZILKIdentifier();
    return zilk_result::kSuccess;
  }

 private:
  int fromLoop_;
  int loop_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Faces as they come: one loop and several, with the surface and against it, made by the edges'
// 3D curves or, when that sheet is faulty, again by the coedges' 2D curves.

struct FaceCase {
  int face;
  bool rebuilt;  // the first sheet is faulty and the face is made again from 2D curves
};

struct ModelFaces {
  Model model;
  std::vector<FaceCase> faces;
};

const ModelFaces kModelFaces[] = {
    // Bottom: face 1 of two loops against its surface, 94 of six loops, 108 of two loops with
    // it, 96 whose 3D route leaves faulty curves.
    {{"occ/Bottom.brep", 0}, {{1, false}, {2, false}, {94, false}, {96, true}, {108, false}}},
    {{"occ/shell1.brep", 1}, {{1, false}, {56, false}}},
    {{"step/screw.step", 2, ZILKPeerDocument::kStep}, {{1, false}, {7, false}}},
};

class SheetBuildFaces : public SheetBuildModels {};

TEST_P(SheetBuildFaces, EveryFaceBecomesASoundSheetOfItsAreaAndNothingElseIsLeft) {
  for (const FaceCase& c : kModelFaces[GetParam().stride].faces) {
    SCOPED_TRACE("face " + std::to_string(c.face));
    const zilktest::PartitionState before(partition_);
    SessionTextCapture text;
    const std::vector<int> bodies = BuildFace(c.face, true);
    ExpectFaceSheet(c.face, bodies);
    EXPECT_EQ(text.Says(kRebuildMessage), c.rebuilt) << text.text;
    EXPECT_FALSE(text.Says(kFailedMessage));
    EXPECT_EQ(EdgeGeometry(), c.rebuilt ? 1 : 2) << "the edge geometry last used";
    body_.reset();
    DeleteAll(bodies);
    EXPECT_EQ(before.NewEntities(), 0) << "entities left behind";
    EXPECT_EQ(before.NewAllocations(), 0);
  }
}

std::string ModelName(const ::testing::TestParamInfo<Model>& info) {
  const std::string file = info.param.file;
  std::string name;
  for (const char ch : file.substr(file.find('/') + 1, file.find('.') - file.find('/') - 1))
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Models, SheetBuildFaces,
                         ::testing::Values(kModelFaces[0].model, kModelFaces[1].model,
                                           kModelFaces[2].model),
                         ModelName);

// ---------------------------------------------------------------------------------------------
// Loops straying past a bounded surface's parameter box: hammer's faces 14, 19, 34 and 45, whose
// circles touch the four sides of their B-spline surfaces' boxes and leave them by 4e-5 to 1.2e-4
// (0.04 to 0.12 in model space, within their edges' tolerances; the source lays them on the
// surface continued past its box). The edges' 3D curves lie beyond the surface and make no pcurve.
// Told the face's span, the build continues the surface to it and the loops lie on it as they
// are; told none, the 2D curves are brought into the box, as far as the edges' tolerances let
// them. The 2D route is asked for first, so that the case shows that route alone (the default
// order, 3D curves first and then these, is the trim route's sweep).

// A peer exporter whose faces ask for their coedges' 2D curves first; with exactEdges, whose
// edges say they are exact (the engine's least tolerance) and have no 3D curves (the rebuild from
// them, which makes nothing here anyway, ends at once); without spans, whose faces do not tell
// their span.
class Prefers2D : public ZILKPeerBRepExporter {
 public:
  Prefers2D(ZILKPeerDocument* document, bool exactEdges, bool spans = true)
      : ZILKPeerBRepExporter(document), exactEdges_(exactEdges), spans_(spans) {}
  ZILPResult GetEdgeGeometryPreferenceFromFace(const ZILKIdentifier&,
                                               ZILKEdgeGeometryPreference& preference) override {
    preference = ZILKEdgeGeometry2D;
    return zilk_result::kSuccess;
  }
  ZILPResult GetEdgeCurve(const ZILKIdentifier& edge, ZILKIdentifier& curve) override {
    if (exactEdges_) return zilk_result::kFailure;
    return ZILKPeerBRepExporter::GetEdgeCurve(edge, curve);
  }
  ZILPResult IsEdgeExact(const ZILKIdentifier& edge, bool& exact, double& tolerance) override {
    const ZILPResult result = ZILKPeerBRepExporter::IsEdgeExact(edge, exact, tolerance);
    if (exactEdges_) exact = true;
    return result;
  }
  ZILPResult GetFaceSpan(const ZILKIdentifier& face, double* u, double* v) override {
    if (!spans_) return zilk_result::kFailure;
    return ZILKPeerBRepExporter::GetFaceSpan(face, u, v);
  }

 private:
  bool exactEdges_;
  bool spans_;
};

class SheetBuildStrayingLoops : public SheetBuildModels {};

TEST_P(SheetBuildStrayingLoops, ALoopPastTheSurfaceBoxWithinItsEdgesToleranceMakesTheFacesSheet) {
  for (const bool spans : {true, false}) {
    Prefers2D exporter(static_cast<ZILKPeerDocument*>(document_.Get()), false, spans);
    for (const int face : {14, 19, 34, 45}) {
      SCOPED_TRACE("face " + std::to_string(face) + (spans ? ", its span told" : ", no span"));
      const zilktest::PartitionState before(partition_);
      SessionTextCapture text;
      const std::vector<int> bodies = BuildFace(face, true, &exporter);
      // Within 1e-6 of the source's area: on the surface continued, the whole face; brought into
      // the box, the area the box leaves of it.
      ASSERT_EQ(bodies.size(), 1u);
      EXPECT_NEAR(TotalArea(bodies), FaceArea(face), 1e-6 * FaceArea(face));
      EXPECT_FALSE(text.Says(kRebuildMessage)) << text.text;
      EXPECT_EQ(EdgeGeometry(), 1);
      body_.reset();
      DeleteAll(bodies);
      EXPECT_EQ(before.NewEntities(), 0) << "entities left behind";
      EXPECT_EQ(before.NewAllocations(), 0);
    }
  }
}

// The same stray from an exact edge is no move its tolerance covers: without the face's span the
// face stays unmade, and nothing is left behind.
TEST_P(SheetBuildStrayingLoops, ALoopPastTheSurfaceBoxBeyondItsEdgesToleranceStaysRefused) {
  Prefers2D exporter(static_cast<ZILKPeerDocument*>(document_.Get()), true, false);
  constexpr int kFace = 45;
  const zilktest::PartitionState before(partition_);
  SessionTextCapture text;
  EXPECT_TRUE(BuildFace(kFace, false, &exporter).empty());
  EXPECT_TRUE(text.Says(kFailedMessage));
  body_.reset();
  EXPECT_EQ(before.NewEntities(), 0) << "entities left behind";
}

// Told the face's span, the exact loops lie on the surface continued to it, as the source has
// them: the whole face comes, on a surface whose box covers the span, and the surface as imported
// is gone with the build.
TEST_P(SheetBuildStrayingLoops, AnExactLoopPastTheSurfaceBoxLiesOnTheSurfaceContinuedToTheSpan) {
  Prefers2D exporter(static_cast<ZILKPeerDocument*>(document_.Get()), true, true);
  for (const int face : {14, 19, 34, 45}) {
    SCOPED_TRACE("face " + std::to_string(face));
    const zilktest::PartitionState before(partition_);
    SessionTextCapture text;
    const std::vector<int> bodies = BuildFace(face, true, &exporter);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NEAR(TotalArea(bodies), FaceArea(face), 1e-6 * FaceArea(face));
    EXPECT_FALSE(text.Says(kFailedMessage)) << text.text;
    double u[2] = {0.0, 0.0}, v[2] = {0.0, 0.0};
    ASSERT_TRUE(exporter.GetFaceSpan(Face(face), u, v).IsSuccess());
    const std::vector<int> faces = testbody::List(ZILKMILBodyGetFaces, bodies[0]);
    ASSERT_EQ(faces.size(), 1u);
    int surface = 0;
    ASSERT_EQ(ZILKMILFaceGetSurface(faces[0], &surface), zilkmil::kResultOk);
    ZILKMILSpan box;
    ASSERT_EQ(ZILKMILSurfaceGetSpan(surface, &box), zilkmil::kResultOk);
    EXPECT_TRUE(box.u_low <= u[0] && box.u_high >= u[1] && box.v_low <= v[0] && box.v_high >= v[1])
        << "the sheet's surface covers the face's span";
    body_.reset();
    DeleteAll(bodies);
    EXPECT_EQ(before.NewEntities(), 0) << "entities left behind";
    EXPECT_EQ(before.NewAllocations(), 0);
  }
}

// A surface the kernel will not continue stays as it was: the exact loops are then refused as
// without the span, and neither the refusal nor anything made on the way is left behind.
TEST_P(SheetBuildStrayingLoops, ASurfaceTheKernelWillNotContinueStaysAsItWas) {
  Prefers2D exporter(static_cast<ZILKPeerDocument*>(document_.Get()), true, true);
  constexpr int kFace = 45;
  const zilktest::PartitionState before(partition_);
  SessionTextCapture text;
  zilkmil::test::InjectResult("ZILKMILSurfaceContinueToSpan", zilkmil::kResultSpanTooLarge);
  EXPECT_TRUE(BuildFace(kFace, false, &exporter).empty());
  zilkmil::test::ClearInjections();
  EXPECT_TRUE(text.Says(kFailedMessage));
  body_.reset();
  EXPECT_EQ(before.NewEntities(), 0) << "entities left behind";
}

INSTANTIATE_TEST_SUITE_P(Hammer, SheetBuildStrayingLoops,
                         ::testing::Values(Model{"occ/hammer.brep", 0}), ModelName);

// ---------------------------------------------------------------------------------------------
// The first sheet failed or faulty: made again from the coedges' 2D curves, and the better sheet
// kept; a rebuild given up at a loop brings the first sheet back.

class SheetBuildRebuild : public SheetBuildModels {};

// Bottom's face 2 (one loop, against its surface) and face 1 (an outer loop and a hole, against
// its surface).
constexpr int kOneLoop = 2;
constexpr int kTwoLoops = 1;

TEST_P(SheetBuildRebuild, AFirstRouteThatMakesNoSheetIsFollowedByTheOtherEdgeGeometry) {
  for (const int face : {kOneLoop, kTwoLoops}) {
    SCOPED_TRACE("face " + std::to_string(face));
    const zilktest::PartitionState before(partition_);
    SessionTextCapture text;
    // Every attempt of the first sweep (1e-6 to 1e-3) fails.
    zilkmil::test::InjectResult(kSheetMaker, zilkmil::kResultFailure, 4);
    const std::vector<int> bodies = BuildFace(face, true);
    EXPECT_GT(zilkmil::test::CallCount(kSheetMaker), 4) << "the rebuild made its sheet";
    zilkmil::test::ClearInjections();
    ExpectFaceSheet(face, bodies);
    EXPECT_TRUE(text.Says(kRebuildMessage));
    EXPECT_FALSE(text.Says(kFailedMessage));
    EXPECT_EQ(EdgeGeometry(), 1);
    body_.reset();
    DeleteAll(bodies);
    EXPECT_EQ(before.NewEntities(), 0) << "entities left behind";
  }
}

// A peer exporter that marks when the rebuild starts (its first read of a coedge's 2D curve, the
// first route taking the edges' 3D curves): the kernel's tags grow, so that a sheet of a larger
// tag than the mark was made by the rebuild.
class RebuildMark : public ZILKPeerBRepExporter {
 public:
  using ZILKPeerBRepExporter::ZILKPeerBRepExporter;
  ZILPResult GetCoedgePCurve(const ZILKIdentifier& coedge, ZILKIdentifier& pcurve) override {
    if (mark_ == 0) {
      int point = zilkmil::test::CreateBarePoint(0, 0, 0);
      mark_ = point;
      EXPECT_EQ(ZILKMILDeleteEntity(1, &point), zilkmil::kResultOk);
    }
    return ZILKPeerBRepExporter::GetCoedgePCurve(coedge, pcurve);
  }
  int Mark() const { return mark_; }

 private:
  int mark_ = 0;
};

TEST_P(SheetBuildRebuild, AFaultySheetIsMadeAgainAndTheBetterOneKept) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> checks;  // the body check's scripted answers, in turn
    bool rebuiltKept;
  };
  // The first answer judges the first sheet, the second the rebuilt one (a real check when none
  // is scripted): a clean rebuilt sheet replaces it; a faulty one replaces it only when the
  // first sheet's last fault was an edge lacking its 3D curve.
  const Case cases[] = {
      {"rebuilt clean", {{zilkmil::kFaultVertexNotOnCurve}}, true},
      {"both faulty",
       {{zilkmil::kFaultVertexNotOnCurve}, {zilkmil::kFaultVertexNotOnCurve}},
       false},
      {"both faulty, the first lacking a curve",
       {{zilkmil::kFaultVertexNotOnCurve, zilkmil::kFaultEdgeNeedsCurve},
        {zilkmil::kFaultVertexNotOnCurve}},
       true},
      {"both faulty, the first lacking a curve before its last fault",
       {{zilkmil::kFaultEdgeNeedsCurve, zilkmil::kFaultVertexNotOnCurve},
        {zilkmil::kFaultVertexNotOnCurve}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zilktest::PartitionState before(partition_);
    SessionTextCapture text;
    std::vector<std::vector<ZILKMILCheckError>> series;
    for (const auto& codes : c.checks) {
      series.emplace_back();
      for (const int code : codes) {
        ZILKMILCheckError fault;
        fault.code = code;
        series.back().push_back(fault);
      }
    }
    zilkmil::test::InjectFaultSeries("ZILKMILCheckBody", series);
    RebuildMark exporter(static_cast<ZILKPeerDocument*>(document_.Get()));
    const std::vector<int> bodies = BuildFace(kOneLoop, true, &exporter);
    // The first and the rebuilt sheet, then the test's own check of the sheet handed out.
    EXPECT_EQ(zilkmil::test::CallCount("ZILKMILCheckBody"), 3);
    zilkmil::test::ClearInjections();
    ExpectFaceSheet(kOneLoop, bodies);
    ASSERT_NE(exporter.Mark(), 0);
    EXPECT_EQ(bodies[0] > exporter.Mark(), c.rebuiltKept) << "the rebuilt sheet is kept";
    EXPECT_TRUE(text.Says(kRebuildMessage));
    body_.reset();
    DeleteAll(bodies);
    EXPECT_EQ(before.NewEntities(), 0) << "entities left behind";
  }
}

TEST_P(SheetBuildRebuild, NoSheetByEitherRouteFailsWithThePartitionAsItWas) {
  for (const int face : {kOneLoop, kTwoLoops}) {
    SCOPED_TRACE("face " + std::to_string(face));
    const zilktest::PartitionState before(partition_);
    SessionTextCapture text;
    zilkmil::test::InjectResult(kSheetMaker, zilkmil::kResultFailure, 1000);
    const std::vector<int> bodies = BuildFace(face, false);
    zilkmil::test::ClearInjections();
    EXPECT_TRUE(bodies.empty());
    EXPECT_EQ(Sheet(), 0);
    EXPECT_TRUE(text.Says(kRebuildMessage));
    EXPECT_TRUE(text.Says(kFailedMessage));
    body_.reset();
    EXPECT_TRUE(before.ExactlyAsItWas());
    EXPECT_TRUE(before.NothingLeftBehind());
  }
}

TEST_P(SheetBuildRebuild, ARebuildGivenUpAtALoopBringsTheFirstSheetBackAndLeavesNothing) {
  struct Case {
    const char* name;
    int face;
    int fromLoop;     // the first loop without 2D curves
    bool splitLoops;  // one sheet per loop asked for
  };
  const Case cases[] = {
      {"one loop, given up at once", kOneLoop, 0, false},
      {"two loops, given up at once", kTwoLoops, 0, false},
      // The rebuild has made the first loop's curves when it gives up: they go too.
      {"two loops, given up at the second", kTwoLoops, 1, false},
      // Given up: no sheet per loop either, the first sheet goes out whole.
      {"two loops, given up at the second, sheets per loop asked for", kTwoLoops, 1, true},
  };
  const OptionScope contour(Ps_OptionDoc::CheckContourGeom, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zilktest::PartitionState before(partition_);
    const OptionScope split(Ps_OptionDoc::SplitSheetForExclusiveLoops, c.splitLoops);
    PCurvelessLoops exporter(static_cast<ZILKPeerDocument*>(document_.Get()), c.fromLoop);
    SessionTextCapture text;
    // The first sheet is judged faulty (after the split of exclusive loops has looked at it, for
    // a face of several loops).
    const int checks = Loops(c.face) > 1 ? 2 : 1;
    ScriptFault(zilkmil::kFaultVertexNotOnCurve, checks);
    const std::vector<int> bodies = BuildFace(c.face, true, &exporter);
    // No rebuilt sheet was checked: only the test's own check of the sheet handed out follows.
    EXPECT_EQ(zilkmil::test::CallCount("ZILKMILCheckBody"), checks + 1);
    zilkmil::test::ClearInjections();
    ExpectFaceSheet(c.face, bodies);
    EXPECT_TRUE(text.Says(kRebuildMessage));
    EXPECT_FALSE(text.Says(kFailedMessage));
    body_.reset();
    DeleteAll(bodies);
    EXPECT_EQ(before.NewEntities(), 0) << "entities left behind";
    EXPECT_EQ(before.NewAllocations(), 0);
  }
}

// Bottom's face 1 against its surface: the sheet maker turns its trim data round, and each loop's
// sheet still gets that loop's curves.
TEST_P(SheetBuildRebuild, ARealFaceOfAHoleBecomesOneSheetPerLoop) {
  const zilktest::PartitionState before(partition_);
  const OptionScope split(Ps_OptionDoc::SplitSheetForExclusiveLoops, true);
  SessionTextCapture text;
  // Every sheet is judged faulty with a vertex off its curve last: the first, the rebuilt one.
  ScriptFault(zilkmil::kFaultVertexNotOnCurve, 1000);
  body_ = std::make_unique<Ps_SheetBody>(context_.get());
  EXPECT_TRUE(BuildKeepingSwitches(*body_, Face(kTwoLoops), exporter_));
  zilkmil::test::ClearInjections();
  const std::vector<int> bodies = Bodies();
  ASSERT_EQ(bodies.size(), 2u);
  for (const int body : bodies) {
    ExpectSoundSheet(body, "a loop's sheet");
    EXPECT_EQ(CountOf(ZILKMILBodyGetLoops, body), 1);
  }
  // In the source's loop order (the peer's loops are the engine face's wires in turn): the outer
  // loop's region less the hole's is the face.
  const TopoDS_Face& source = TopoDS::Face(reference_(kTwoLoops));
  const TopoDS_Iterator wires(source);
  ASSERT_TRUE(wires.More());
  const bool outerFirst = wires.Value().IsSame(BRepTools::OuterWire(source));
  EXPECT_NEAR(sheet_models::SheetArea(bodies[outerFirst ? 0 : 1]) -
                  sheet_models::SheetArea(bodies[outerFirst ? 1 : 0]),
              FaceArea(kTwoLoops), AreaSlack(kTwoLoops));
  EXPECT_TRUE(text.Says(kRebuildMessage));
  EXPECT_FALSE(text.Says(kFailedMessage));
  body_.reset();
  DeleteAll(bodies);
  EXPECT_EQ(before.NewEntities(), 0) << "entities left behind";
}

// A peer exporter that asks the session to stop when the first coedge's 2D curve is read (the
// rebuild's first loop, the first route taking the edges' 3D curves).
class AbortInRebuild : public ZILKPeerBRepExporter {
 public:
  using ZILKPeerBRepExporter::ZILKPeerBRepExporter;
  ZILPResult GetCoedgePCurve(const ZILKIdentifier& coedge, ZILKIdentifier& pcurve) override {
    if (!asked_) Gk_ErrMgr::requestAbort();
    asked_ = true;
    return ZILKPeerBRepExporter::GetCoedgePCurve(coedge, pcurve);
  }

 private:
  bool asked_ = false;
};

TEST_P(SheetBuildRebuild, AnAbortPassesThroughWithTheSwitchesBackAndNothingLeft) {
  struct Case {
    const char* name;
    bool atOnce;  // asked before the build, else in the rebuild with the first sheet set aside
  };
  const Case cases[] = {{"before the build", true}, {"in the rebuild", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zilktest::PartitionState before(partition_);
    AbortInRebuild exporter(static_cast<ZILKPeerDocument*>(document_.Get()));
    const ZILKIdentifier face(Face(kTwoLoops).GetEntity(), ZILKBRepExporter::ZILKBRepTypeFace,
                              &exporter, "");
    ScriptFault(zilkmil::kFaultVertexNotOnCurve, 2);
    if (c.atOnce) Gk_ErrMgr::requestAbort();
    ZILKMILSessionSetSelf_X_CheckFlag(1);
    ZILKMILSessionSetContinuityCheckFlag(0);
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    EXPECT_THROW(static_cast<void>(body_->Build(face, &exporter)), Gk_ErrMgr::AbortValue);
    EXPECT_EQ(ZILKMILSessionIsSelf_X_CheckEnabled(), 1);
    EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), 0);
    ZILKMILSessionSetSelf_X_CheckFlag(0);
    ZILKMILSessionSetContinuityCheckFlag(1);
    zilkmil::test::ClearInjections();
    EXPECT_FALSE(Gk_ErrMgr::isAbortRequested());
    EXPECT_TRUE(Bodies().empty());
    EXPECT_EQ(Sheet(), 0);
    body_.reset();
    // Nothing the build made is left: no body, topology or geometry in use. (The importers leave
    // the surface or curve the kernel made when the abort came right after its making.)
    EXPECT_EQ(sheetbody_test::NewBeyondFreeGeometry(before, partition_),
              std::vector<std::string>{});
    EXPECT_EQ(before.NewAllocations(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Bottom, SheetBuildRebuild, ::testing::Values(Model{"occ/Bottom.brep", 0}),
                         ModelName);

// ---------------------------------------------------------------------------------------------
// One sheet per loop, when asked for, for a faulty first sheet whose loops are all alike (or whose
// last fault is a vertex off its edge's curve) and which no rebuilt sheet replaced.

// The plane z = 0, its parameters (x, y), as the source's face surface.
class PlaneSource : public sheet_loops::PolygonSource {
 public:
  ZILPResult GetSurfaceType(const ZILKIdentifier&, int& kind) override {
    kind = ZILKGeometryExporter::ZILKSurfacePlane;
    return zilk_result::kSuccess;
  }
  ZILPResult GetPlanarSurfaceData(const ZILKIdentifier&, double* origin, double* direction,
                                  double* normal) override {
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    std::copy(o, o + 3, origin);
    std::copy(x, x + 3, direction);
    std::copy(z, z + 3, normal);
    return zilk_result::kSuccess;
  }
};

// A face of polygon loops on that plane, with the plane's normal or against it.
class PlaneFaceExporter : public PolygonFaceExporter {
 public:
  explicit PlaneFaceExporter(bool sense) : sense_(sense) {}
  ZILPResult GetGeometryExporter(ZILKGeometryExporter*& exporter) override {
    exporter = &plane_;
    return zilk_result::kSuccess;
  }
  ZILPResult GetFaceSurface(const ZILKIdentifier&, ZILKIdentifier& surface) override {
    surface = ZILKIdentifier(&plane_, ZILKGeometryExporter::ZILKGeometryTypeSurface, nullptr, "");
    return zilk_result::kSuccess;
  }
  ZILPResult GetFaceSurfaceOrientation(const ZILKIdentifier&, bool& forward) override {
    forward = sense_;
    return zilk_result::kSuccess;
  }
  ZILPResult GetFaceSpan(const ZILKIdentifier&, double* u, double* v) override {
    u[0] = v[0] = -10.0;
    u[1] = v[1] = 10.0;
    return zilk_result::kSuccess;
  }
  ZILPResult GetEdgeGeometryPreferenceFromFace(const ZILKIdentifier&,
                                               ZILKEdgeGeometryPreference& preference) override {
    preference = preference_;
    return zilk_result::kSuccess;
  }
  void Prefer(ZILKEdgeGeometryPreference preference) { preference_ = preference; }

 private:
  PlaneSource plane_;
  bool sense_;
  ZILKEdgeGeometryPreference preference_ = ZILKEdgeGeometryNoPreference;
};

class SheetBuildPlane : public Ps_SheetBodyCurvesTest {
 protected:
  void TearDown() override {
    zilkmil::test::ClearInjections();
    Ps_SheetBodyCurvesTest::TearDown();
  }
  // A fresh sheet body builds the face (the scripted answers end with it); the bodies it hands
  // out, each a sound sheet (of a face for each region its loops bound).
  std::vector<int> BuildFace(PolygonFaceExporter& exporter, bool expectBuilt) {
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    EXPECT_EQ(BuildKeepingSwitches(*body_, exporter.Face(), &exporter), expectBuilt);
    makerCalls_ = zilkmil::test::CallCount(kSheetMaker);
    zilkmil::test::ClearInjections();
    std::vector<int> bodies = Bodies();
    for (const int body : bodies) ExpectSoundSheet(body, "a body handed out", 0);
    EXPECT_TRUE(PCurves().empty());
    EXPECT_EQ(Surface(), 0);
    return bodies;
  }

  // The sheet maker's calls in the last build.
  int makerCalls_ = 0;
};

// Two regions side by side, the second larger (sides 1 and 2), each bounded by an outer loop
// (anticlockwise about the face's normal).
void TwoRegions(PolygonFaceExporter& exporter, bool sense) {
  exporter.AddLoop(Rectangle(0, 0, 1, 1, sense));
  exporter.AddLoop(Rectangle(2, 0, 4, 2, sense));
}

// A square of side 4 with a square hole of side 1.
void SquareWithHole(PolygonFaceExporter& exporter, bool sense) {
  exporter.AddLoop(Rectangle(0, 0, 4, 4, sense));
  exporter.AddLoop(Rectangle(1, 1, 2, 2, !sense));
}

TEST_F(SheetBuildPlane, AFaultySheetWithAVertexOffItsCurveBecomesOneSheetPerLoopInLoopOrder) {
  struct Case {
    const char* name;
    bool sense;
    bool hole;                  // a square with a hole rather than two regions
    int fault;                  // the last fault of the first and the rebuilt sheet
    std::vector<double> areas;  // of the bodies handed out, in order
  };
  // The whole sheet has a face for each region; the sheets per loop bring a sheet for each.
  const Case cases[] = {
      {"two regions", true, false, zilkmil::kFaultVertexNotOnCurve, {1.0, 4.0}},
      // Against its surface the sheet maker turns the trim data round: each loop still gets its
      // own curves, in the loops' order.
      {"two regions against the surface",
       false,
       false,
       zilkmil::kFaultVertexNotOnCurve,
       {1.0, 4.0}},
      // Each loop on its own: the square and the hole's region.
      {"a hole", true, true, zilkmil::kFaultVertexNotOnCurve, {16.0, 1.0}},
      {"a hole against the surface", false, true, zilkmil::kFaultVertexNotOnCurve, {16.0, 1.0}},
      // An outer loop and a hole are not alike: the whole sheet goes out.
      {"a hole, other faults", true, true, zilkmil::kFaultBadLoops, {15.0}},
  };
  const OptionScope split(Ps_OptionDoc::SplitSheetForExclusiveLoops, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zilktest::PartitionState before(partition_);
    PlaneFaceExporter exporter(c.sense);
    if (c.hole)
      SquareWithHole(exporter, c.sense);
    else
      TwoRegions(exporter, c.sense);
    SessionTextCapture text;
    // Every sheet is judged faulty: the first, the rebuilt one (and the sheet maker's own).
    ScriptFault(c.fault, 1000);
    const std::vector<int> bodies = BuildFace(exporter, true);
    EXPECT_TRUE(text.Says(kRebuildMessage));
    EXPECT_FALSE(text.Says(kFailedMessage));
    ASSERT_EQ(bodies.size(), c.areas.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
      EXPECT_NEAR(sheet_models::SheetArea(bodies[i]), c.areas[i], 1e-9) << "body " << i;
      EXPECT_EQ(CountOf(ZILKMILBodyGetLoops, bodies[i]), bodies.size() == 1 ? 2 : 1)
          << "body " << i;
    }
    // The whole sheet the loops' sheets replace is gone with everything else made on the way.
    body_.reset();
    DeleteAll(bodies);
    EXPECT_EQ(before.NewEntities(), 0) << "entities left behind";
    EXPECT_EQ(before.NewAllocations(), 0);
  }
}

// The source's preferred edge geometry trims the face first (none preferred: the edges' 3D
// curves); when that makes no sheet, the other one does.
TEST_F(SheetBuildPlane, ThePreferredEdgeGeometryGoesFirstAndTheOtherMakesTheSheetAgain) {
  struct Case {
    const char* name;
    ZILKBRepExporter::ZILKEdgeGeometryPreference preference;
    bool firstFails;
    int used;  // the edge geometry that made the sheet
  };
  const Case cases[] = {
      {"no preference", ZILKBRepExporter::ZILKEdgeGeometryNoPreference, false, 2},
      {"no preference, rebuilt", ZILKBRepExporter::ZILKEdgeGeometryNoPreference, true, 1},
      {"2D curves", ZILKBRepExporter::ZILKEdgeGeometry2D, false, 1},
      {"2D curves, rebuilt", ZILKBRepExporter::ZILKEdgeGeometry2D, true, 2},
      {"3D curves", ZILKBRepExporter::ZILKEdgeGeometry3D, false, 2},
      {"3D curves, rebuilt", ZILKBRepExporter::ZILKEdgeGeometry3D, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zilktest::PartitionState before(partition_);
    PlaneFaceExporter exporter(true);
    SquareWithHole(exporter, true);
    exporter.Prefer(c.preference);
    SessionTextCapture text;
    // Every attempt of the first sweep (1e-6 to 1e-3) fails.
    if (c.firstFails) zilkmil::test::InjectResult(kSheetMaker, zilkmil::kResultFailure, 4);
    const std::vector<int> bodies = BuildFace(exporter, true);
    EXPECT_EQ(EdgeGeometry(), c.used);
    EXPECT_EQ(text.Says(kRebuildMessage), c.firstFails);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NEAR(sheet_models::SheetArea(bodies[0]), 15.0, 1e-9);
    EXPECT_EQ(CountOf(ZILKMILBodyGetLoops, bodies[0]), 2);
    body_.reset();
    DeleteAll(bodies);
    EXPECT_EQ(before.NewEntities(), 0) << "entities left behind";
  }
}

TEST_F(SheetBuildPlane, WhenALoopGivesNoSheetTheWholeSheetGoesOut) {
  // The sheet maker's calls up to the sheets per loop, and those of each loop's sheet.
  int before = 0, perLoop = 0;
  for (const bool split : {false, true}) {
    const OptionScope option(Ps_OptionDoc::SplitSheetForExclusiveLoops, split);
    PlaneFaceExporter exporter(true);
    TwoRegions(exporter, true);
    ScriptFault(zilkmil::kFaultVertexNotOnCurve, 1000);
    const std::vector<int> bodies = BuildFace(exporter, true);
    ASSERT_EQ(bodies.size(), split ? 2u : 1u);
    (split ? perLoop : before) = makerCalls_;
    body_.reset();
    DeleteAll(bodies);
  }
  perLoop = (perLoop - before) / 2;
  ASSERT_GT(perLoop, 0);

  const OptionScope split(Ps_OptionDoc::SplitSheetForExclusiveLoops, true);
  struct Case {
    const char* name;
    int madeBeforeFailing;  // the sheet maker's calls that go as usual
  };
  const Case cases[] = {
      {"no loop's sheet", before},
      // The first loop's sheet is made and deleted again: a region would be lost.
      {"the second loop's sheet", before + perLoop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zilktest::PartitionState start(partition_);
    PlaneFaceExporter exporter(true);
    TwoRegions(exporter, true);
    SessionTextCapture text;
    ScriptFault(zilkmil::kFaultVertexNotOnCurve, 1000);
    zilkmil::test::InjectResultAfter(kSheetMaker, c.madeBeforeFailing, zilkmil::kResultFailure,
                                     1000);
    const std::vector<int> bodies = BuildFace(exporter, true);
    EXPECT_FALSE(text.Says(kFailedMessage));
    ASSERT_EQ(bodies.size(), 1u);
    // The whole sheet, as the sheet maker made it: both regions, a face each.
    EXPECT_NEAR(sheet_models::SheetArea(bodies[0]), 5.0, 1e-9);
    body_.reset();
    DeleteAll(bodies);
    EXPECT_EQ(start.NewEntities(), 0) << "entities left behind";
  }
}

// A sheet that checks clean but whose curves the kernel's geometry check finds faulty is made
// again from the other edge geometry, unless healing is off altogether.
TEST_F(SheetBuildPlane, ACleanSheetOfFaultyCurvesIsMadeAgainUnlessHealingIsOff) {
  struct Case {
    const char* name;
    bool noHealing;
    bool rebuilt;
  };
  const Case cases[] = {{"healing", false, true}, {"no healing at all", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zilktest::PartitionState before(partition_);
    const OptionScope noHealing(Ps_OptionDoc::AbsolutelyNoHealing, c.noHealing);
    PlaneFaceExporter exporter(true);
    SquareWithHole(exporter, true);
    SessionTextCapture text;
    // Every curve the geometry check looks at has a fault (none that keeps a curve out of the
    // trim data).
    ZILKMILCheckError fault;
    fault.code = zilkmil::kFaultNotG1;
    zilkmil::test::InjectFaults("ZILKMILGeometryCheck", {fault}, 100000);
    const std::vector<int> bodies = BuildFace(exporter, true);
    EXPECT_EQ(text.Says(kRebuildMessage), c.rebuilt);
    EXPECT_EQ(EdgeGeometry(), c.rebuilt ? 1 : 2);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NEAR(sheet_models::SheetArea(bodies[0]), 15.0, 1e-9);
    body_.reset();
    DeleteAll(bodies);
    EXPECT_EQ(before.NewEntities(), 0) << "entities left behind";
  }
}

// With the default options, every region the face's loops bound comes through: the bodies
// handed out have the face's area.
TEST_F(SheetBuildPlane, EveryRegionOfTheFaceComesThrough) {
  struct Case {
    const char* name;
    bool hole;
    double area;
  };
  const Case cases[] = {{"a hole", true, 15.0}, {"two regions", false, 5.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zilktest::PartitionState before(partition_);
    PlaneFaceExporter exporter(true);
    if (c.hole)
      SquareWithHole(exporter, true);
    else
      TwoRegions(exporter, true);
    const std::vector<int> bodies = BuildFace(exporter, true);
    EXPECT_NEAR(TotalArea(bodies), c.area, 1e-9) << "the total area";
    body_.reset();
    DeleteAll(bodies);
    EXPECT_EQ(before.NewEntities(), 0) << "entities left behind";
  }
}

// A curve that turns a corner inside (its tangent breaks at a knot) makes one edge per smooth
// piece, the corner a vertex of the face: the sheet checks clean with the face's area, by either
// edge geometry, with the surface and against it, at the first try.
TEST_F(SheetBuildPlane, ACurveTurningACornerBecomesAnEdgeOnEachSideOfIt) {
  struct Case {
    const char* name;
    ZILKBRepExporter::ZILKEdgeGeometryPreference preference;
    bool sense;
    int used;  // the edge geometry that made the sheet
  };
  const Case cases[] = {
      {"3D curves", ZILKBRepExporter::ZILKEdgeGeometry3D, true, 2},
      {"3D curves against the surface", ZILKBRepExporter::ZILKEdgeGeometry3D, false, 2},
      {"2D curves", ZILKBRepExporter::ZILKEdgeGeometry2D, true, 1},
      {"2D curves against the surface", ZILKBRepExporter::ZILKEdgeGeometry2D, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zilktest::PartitionState before(partition_);
    PlaneFaceExporter exporter(c.sense);
    // The square [0, 2] x [0, 2], its sides x = 2 and y = 0 one curve cornered at (2, 0), run
    // anticlockwise about the face's normal.
    using sheet_loops::Side;
    std::vector<Side> loop = {{{0, 0}, {2, 2}}, {{2, 2}, {0, 2}}, {{0, 2}, {0, 0}}};
    loop[0].cornered = true;
    loop[0].corner = {2, 0};
    if (!c.sense) {
      loop = {{{0, 0}, {0, 2}}, {{0, 2}, {2, 2}}, {{2, 2}, {0, 0}}};
      loop[2].cornered = true;
      loop[2].corner = {2, 0};
    }
    exporter.AddLoop(loop);
    exporter.Prefer(c.preference);
    SessionTextCapture text;
    const long assertions = Gk_ErrMgr::assertionCount();
    const std::vector<int> bodies = BuildFace(exporter, true);
    EXPECT_EQ(Gk_ErrMgr::assertionCount(), assertions) << "the refusals met are expected ones";
    EXPECT_FALSE(text.Says(kRebuildMessage));
    EXPECT_EQ(EdgeGeometry(), c.used);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NEAR(sheet_models::SheetArea(bodies[0]), 4.0, 1e-9);
    EXPECT_EQ(CountOf(ZILKMILBodyGetEdges, bodies[0]), 4) << "the corner is a vertex";
    EXPECT_EQ(CountOf(ZILKMILBodyGetVertices, bodies[0]), 4);
    body_.reset();
    DeleteAll(bodies);
    EXPECT_EQ(before.NewEntities(), 0) << "entities left behind";
  }
}

// ---------------------------------------------------------------------------------------------
// The ways out before a sheet: without an exporter, without its geometry, without a surface.

TEST_F(SheetBuildPlane, WithoutExporterGeometryOrSurfaceNothingIsMade) {
  const zilktest::PartitionState before(partition_);
  SessionTextCapture text;
  body_ = std::make_unique<Ps_SheetBody>(context_.get());
  PlaneFaceExporter face(true);
  EXPECT_FALSE(BuildKeepingSwitches(*body_, face.Face(), nullptr));

  sheet_source::GeometryOnlyExporter noGeometry(nullptr);
  EXPECT_FALSE(BuildKeepingSwitches(*body_, face.Face(), &noGeometry));
  EXPECT_FALSE(text.Says(kFailedMessage)) << "nothing was tried";

  // The polygon face of the loop tests names no surface.
  PolygonFaceExporter noSurface;
  noSurface.AddLoop(Rectangle(0, 0, 1, 1, true));
  EXPECT_FALSE(BuildKeepingSwitches(*body_, noSurface.Face(), &noSurface));
  EXPECT_TRUE(text.Says(kFailedMessage));
  EXPECT_TRUE(Bodies().empty());
  EXPECT_EQ(Sheet(), 0);
  body_.reset();
  EXPECT_TRUE(before.ExactlyAsItWas());
  EXPECT_TRUE(before.NothingLeftBehind());
}

}  // namespace sheet_build
