// The sheet of a face without loops: its surface over the face span when the span has extent, the
// unit square of a plane's parameters or the whole sphere when it has none, and no sheet (with a
// message, and nothing left behind) for another surface without a span. The sheets pass the
// kernel check and the engine's analyzer, their areas are those of the spans, and the session's
// check switches are as they were on every way out. A full turn read a rounding long is one turn.
// Real faces of a sample model become sheets over their spans the same way.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Shape.hxx>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "connector_fixture.h"
#include "error_messages.h"
#include "gk/gk_def.h"
#include "gk/gk_importcontext.h"
#include "representation/sheet/sheetbody_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_file.h"
#include "zilkmil/zilkmil.h"
#include "zilkpeer/zilk_peer_brep_exporter.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/brep_walk.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/heal_damage.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"
#include "zilktest/scripted_source.h"

namespace {

constexpr double kFfPi = Gk_Def::ZILKPI;

// A scripted source whose faces answer the one span it is given.
class FfSpanExporter : public zilktest::ScriptedSourceExporter {
 public:
  FfSpanExporter(ZILKDocument* document, const zilktest::SourceDescription& d, double u0, double u1,
                 double v0, double v1)
      : zilktest::ScriptedSourceExporter(document, d), span_{u0, u1, v0, v1} {}
  ZILPResult GetFaceSpan(const ZILKIdentifier&, double* u, double* v) override {
    u[0] = span_[0];
    u[1] = span_[1];
    v[0] = span_[2];
    v[1] = span_[3];
    return zilk_result::kSuccess;
  }

 private:
  double span_[4];
};

zilktest::SourceSurface FfSurface(int kind, double radius) {
  zilktest::SourceSurface s;
  s.kind = kind;
  s.origin = {1, 2, 3};
  s.axis = {0, 0, 1};
  s.reference = {1, 0, 0};
  s.radius = radius;
  return s;
}

// One body of one face without loops on the surface.
zilktest::SourceDescription FfLooplessFace(const zilktest::SourceSurface& surface) {
  zilktest::SourceDescription d;
  zilktest::SourceBody body;
  zilktest::SourceFace face;
  face.surface = surface;
  body.faces.push_back(face);
  d.bodies.push_back(body);
  return d;
}

// The sheet passes the kernel check and the engine's analyzer.
void FfExpectSound(int sheet) {
  EXPECT_EQ(zilkmil::testing::FaultCount(sheet), 0) << "sheet " << sheet;
  const TopoDS_Shape shape = zilktest::KernelBodyShape(sheet);
  ASSERT_FALSE(shape.IsNull()) << "sheet " << sheet;
  EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid()) << "sheet " << sheet;
}

// Deletes the sheet (its face's surface goes with it).
void FfDeleteSheet(int sheet) {
  EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), zilkmil::kResultOk);
}

class SheetFreeFace : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    context_ = std::make_unique<Gk_ImportContext>(nullptr, nullptr);
  }
  void TearDown() override {
    context_.reset();
    ConnectorSession::TearDown();
  }
  std::unique_ptr<Gk_ImportContext> context_;
};

// The session's two switches as a test sets them, read back after the call.
struct FfSwitches {
  ZILKMILLogical selfIntersection;
  ZILKMILLogical continuity;
};

FfSwitches FfReadSwitches() {
  return {ZILKMILSessionIsSelf_X_CheckEnabled(), ZILKMILSessionIsContinuityCheckEnabled()};
}

TEST_F(SheetFreeFace, TheFaceSpanOrTheSurfaceDefaultBoundsTheSheet) {
  const double r = 2.0;
  struct Case {
    const char* name;
    int kind;
    double u0, u1, v0, v1;
    bool made;
    double area;
  };
  const int plane = ZILKGeometryExporter::ZILKSurfacePlane;
  const int sphere = ZILKGeometryExporter::ZILKSurfaceSphere;
  const int cylinder = ZILKGeometryExporter::ZILKSurfaceCylinder;
  const Case cases[] = {
      {"plane over its span", plane, 1.0, 3.0, 2.0, 7.0, true, 10.0},
      {"plane without a span: the unit square", plane, 0.0, 0.0, 0.0, 0.0, true, 1.0},
      {"plane of no width in u: the unit square", plane, 2.0, 2.0, 0.0, 5.0, true, 1.0},
      {"sphere over its span", sphere, 0.0, kFfPi, 0.0, kFfPi / 2, true, r * r * kFfPi},
      {"sphere without a span: the whole sphere", sphere, 0.0, 0.0, 0.0, 0.0, true,
       4.0 * kFfPi * r * r},
      {"cylinder over its span", cylinder, 0.0, kFfPi / 2, 0.0, 3.0, true, r * kFfPi / 2 * 3.0},
      // A face all round its axis whose span reads a rounding past the full turn: one turn.
      {"cylinder a rounding past a full turn", cylinder, 0.0, 2 * kFfPi + 5e-9, 0.0, 3.0, true,
       r * 2 * kFfPi * 3.0},
      {"cylinder without a span: none", cylinder, 0.0, 0.0, 0.0, 0.0, false, 0.0},
      {"cylinder of no height: none", cylinder, 0.0, kFfPi, 1.0, 1.0, false, 0.0},
  };
  // The call switches the self-intersection check off and the continuity check on: each start
  // differs from that in one switch at least.
  const FfSwitches starts[] = {{1, 0}, {0, 1}, {1, 1}};
  for (const Case& c : cases) {
    for (const FfSwitches& start : starts) {
      SCOPED_TRACE(std::string(c.name) + ", switches " + std::to_string(start.selfIntersection) +
                   std::to_string(start.continuity));
      const zilktest::SourceDescription d = FfLooplessFace(FfSurface(c.kind, r));
      ZILKDocumentHandle source(new zilktest::ScriptedSourceDocument(d));
      FfSpanExporter exporter(source.Get(), d, c.u0, c.u1, c.v0, c.v1);
      ZILKIdentifier body, face;
      ASSERT_TRUE(exporter.GetBodyAt(0, body).IsSuccess());
      ASSERT_TRUE(exporter.GetFaceFromBodyAt(body, 0, face).IsSuccess());

      ZILKMILSessionSetSelf_X_CheckFlag(start.selfIntersection);
      ZILKMILSessionSetContinuityCheckFlag(start.continuity);
      const zilktest::PartitionState before(partition_);
      ErrorMessages messages;
      Ps_SheetBody sheetBody(context_.get());
      const bool made = sheetBody.CreateFaceFromFreeSurface(face, &exporter);
      const FfSwitches after = FfReadSwitches();
      EXPECT_EQ(after.selfIntersection, start.selfIntersection);
      EXPECT_EQ(after.continuity, start.continuity);
      ASSERT_EQ(made, c.made);
      if (!made) {
        EXPECT_EQ(sheetBody.GetBody(), nullptr);
        EXPECT_EQ(sheetBody.GetBodies().Count(), 0);
        EXPECT_EQ(messages.texts.size(), 1u);
        EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
        continue;
      }
      EXPECT_TRUE(messages.texts.empty());
      const int sheet = Ps_TagValue(sheetBody.GetBody());
      ASSERT_NE(sheet, 0);
      ASSERT_EQ(sheetBody.GetBodies().Count(), 1);
      EXPECT_EQ(Ps_TagValue(sheetBody.GetBodies()[0]), sheet);
      FfExpectSound(sheet);
      EXPECT_NEAR(zilkmil::testing::Amount(sheet), c.area, 1e-9);
      FfDeleteSheet(sheet);
      EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
    }
  }
  ZILKMILSessionSetSelf_X_CheckFlag(1);
  ZILKMILSessionSetContinuityCheckFlag(1);
}

// Without an exporter there is no face to read: no sheet, nothing asked of the kernel.
TEST_F(SheetFreeFace, NoExporterMakesNoSheet) {
  const zilktest::PartitionState before(partition_);
  Ps_SheetBody sheetBody(context_.get());
  EXPECT_FALSE(sheetBody.CreateFaceFromFreeSurface(ZILKIdentifier(), nullptr));
  EXPECT_EQ(sheetBody.GetBody(), nullptr);
  EXPECT_TRUE(before.ExactlyAsItWas());
}

// The faces of a sample model, each taken as if it had no loops: a sheet over the face's span
// whenever its surface comes over, each sound, a plane's with the area of its span (the engine's
// planes and the kernel's run at unit speed), and nothing else left behind.
TEST_F(SheetFreeFace, FacesOfASampleModelBecomeSheetsOverTheirSpans) {
  ZILKDocumentHandle document;
  {
    const zilktest::EngineAllocations engine;
    document = ZILKDocumentHandle(new ZILKPeerDocument(true, false, ZILKPeerDocument::kBRep));
    const std::string occ = ZILK_OCCT_DATA_DIR;
    const std::string path = occ.substr(0, occ.find_last_of('/') + 1) + "occ/Bottom.brep";
    ASSERT_TRUE(document->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str()))))
                    .IsSuccess());
    ASSERT_TRUE(document->DoLoad().IsSuccess());
  }
  auto exporter =
      std::make_unique<ZILKPeerBRepExporter>(static_cast<ZILKPeerDocument*>(document.Get()));
  ZILKGeometryExporter* geometry = nullptr;
  ASSERT_TRUE(exporter->GetGeometryExporter(geometry).IsSuccess());
  const brep_walk::Tally tally = brep_walk::TallyExporter(*exporter);
  ASSERT_TRUE(tally.result.IsSuccess());
  ASSERT_FALSE(tally.faces.empty());

  int made = 0, planes = 0;
  for (const uintptr_t value : tally.faces) {
    const ZILKIdentifier face(reinterpret_cast<const void*>(value),
                              ZILKBRepExporter::ZILKBRepTypeFace, exporter.get(), "");
    SCOPED_TRACE("face " + std::to_string(value));
    double u[2] = {0, 0}, v[2] = {0, 0};
    ASSERT_TRUE(exporter->GetFaceSpan(face, u, v).IsSuccess());
    const zilktest::PartitionState before(partition_);
    Ps_SheetBody sheetBody(context_.get());
    const FfSwitches start = FfReadSwitches();
    const bool ok = sheetBody.CreateFaceFromFreeSurface(face, exporter.get());
    const FfSwitches after = FfReadSwitches();
    EXPECT_EQ(after.selfIntersection, start.selfIntersection);
    EXPECT_EQ(after.continuity, start.continuity);
    if (!ok) {
      ZILKIdentifier surfaceId;
      int kind = -1;
      if (exporter->GetFaceSurface(face, surfaceId).IsSuccess())
        (void)geometry->GetSurfaceType(surfaceId, kind);  // only for the message below
      ADD_FAILURE() << "no sheet over u " << u[0] << " " << u[1] << ", v " << v[0] << " " << v[1]
                    << " of surface kind " << kind;
      EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
      continue;
    }
    ++made;
    const int sheet = Ps_TagValue(sheetBody.GetBody());
    FfExpectSound(sheet);
    ZILKIdentifier surfaceId;
    int kind = -1;
    ASSERT_TRUE(exporter->GetFaceSurface(face, surfaceId).IsSuccess());
    ASSERT_TRUE(geometry->GetSurfaceType(surfaceId, kind).IsSuccess());
    if (kind == ZILKGeometryExporter::ZILKSurfacePlane) {
      ++planes;
      const double area = (u[1] - u[0]) * (v[1] - v[0]);
      EXPECT_NEAR(zilkmil::testing::Amount(sheet), area, 1e-9 * std::max(1.0, area));
    }
    FfDeleteSheet(sheet);
    EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
  }
  // Every face of the model has a span with extent, and a surface the importer takes.
  EXPECT_EQ(made, static_cast<int>(tally.faces.size()));
  EXPECT_GT(planes, 0);
  exporter.reset();
  const zilktest::EngineAllocations engine;
  document.Reset();
}

}  // namespace
