// The sheet builders' tests on real kernel sheets (a plate with a hole, a strip of faces, a face
// with a lone-vertex loop, faces bounded by a closed edge or a ring) and, for the loop kinds the
// kernel does not make here, on loop types answered by the test: faulty curves, loops without
// the edge geometry asked for, uniform loops, the vertex and wire-frame loop scan, closed edges.
#include "representation/sheet/ps_sheetchecks.h"

#include <map>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "dravo/zilk_document.h"
#include "representation/sheet/sheetbody_fixture.h"
#include "zilktest/scripted_source.h"
#include "zilktest/topology_description.h"

namespace {

using SheetChecks = ConnectorSession;

const Ps_BodyTag* ScBodyTag(int body) {
  return Ps_TagPointer<Ps_BodyTag>(body);
}

// A sheet of topology alone from a description.
int ScSheetOf(zilkmil::testing::TopologyDescription d) {
  int body = 0;
  ZILKMILBodyFaultsEnm fault = 0;
  int faultIndex = -1;
  EXPECT_EQ(d.Make(ZILKMILCreateSheetTplgy, &body, &fault, &faultIndex), zilkmil::kResultOk)
      << fault << " at " << faultIndex;
  return body;
}

// A square face with a second loop that is a lone vertex.
int ScSquareWithLoneVertex() {
  zilkmil::testing::TopologyDescription d = zilkmil::testing::FacesDescription({{0, 1, 2, 3}});
  const int loop = d.Add(zilkmil::kClassLoop);
  const int vertex = d.Add(zilkmil::kClassVertex);
  d.Relate(loop, vertex, zilkmil::kSenseNone);
  d.Relate(1, loop, zilkmil::kSenseNone);  // entry 1 is the face
  return ScSheetOf(d);
}

// A face bounded by one edge that starts and ends at one vertex, or by a ring without vertices.
int ScDiscOf(bool ring) {
  testbody::SourceModel model;
  const int edge = ring ? model.AddEdge(-1, -1) : model.AddEdge(0, 0);
  model.shells.push_back({model.AddFace({{{edge, true}}})});
  testbody::TestBodyCreator creator(model);
  creator.WriteAll();
  EXPECT_TRUE(creator.Create());
  return creator.Body();
}

// Loop types answered by the test, by the loop's place in the body's loop list; a loop past the
// table answers 157.
std::vector<int> gScLoopTypes;
std::vector<int> gScLoops;
ZILKMILResult ScTableLoopType(int loop, ZILKMILLoopTypeEnm* type) {
  for (size_t i = 0; i < gScLoops.size(); ++i) {
    if (gScLoops[i] != loop) continue;
    if (i >= gScLoopTypes.size()) return zilkmil::kResultFailure;
    *type = gScLoopTypes[i];
    return zilkmil::kResultOk;
  }
  return zilkmil::kResultNotAnEntity;
}

// A strip of n faces side by side: n loops, each its face's outer loop.
int ScStrip(int n) {
  return ScSheetOf(zilkmil::testing::GridDescription(n, 1));
}

TEST_F(SheetChecks, UniformLoopsAreMoreThanOneLoopAllOfOneKind) {
  // Real sheets: the kernel types each face's first loop outer and the others inner.
  const sheetbody_test::Plate plate = sheetbody_test::MakePlate(false);
  EXPECT_FALSE(ps_sheetchecks::HasUniformLoops(ScBodyTag(plate.body)))
      << "an outer loop and a hole";
  EXPECT_FALSE(ps_sheetchecks::HasUniformLoops(ScBodyTag(ScStrip(1)))) << "a single outer loop";
  EXPECT_TRUE(ps_sheetchecks::HasUniformLoops(ScBodyTag(ScStrip(3)))) << "three outer loops";
  EXPECT_FALSE(ps_sheetchecks::HasUniformLoops(nullptr)) << "no body";

  // Kinds the kernel does not make here, answered on a strip of three faces.
  const int strip = ScStrip(3);
  gScLoops = testbody::List(ZILKMILBodyGetLoops, strip);
  ASSERT_EQ(gScLoops.size(), 3u);
  const struct {
    std::vector<int> types;
    bool uniform;
  } cases[] = {
      {{6, 6, 6}, true},  {{1, 1, 1}, true},  {{2, 2, 6}, false}, {{6, 6, 1}, false},
      {{4, 4, 4}, false}, {{9, 9, 9}, false}, {{2, 2}, false},  // the third loop cannot be typed
  };
  for (const auto& c : cases) {
    gScLoopTypes = c.types;
    EXPECT_EQ(ps_sheetchecks::HasUniformLoops(ScBodyTag(strip), ScTableLoopType), c.uniform)
        << ::testing::PrintToString(c.types);
  }
  gScLoops = testbody::List(ZILKMILBodyGetLoops, ScStrip(1));
  gScLoopTypes = {6};
  EXPECT_FALSE(ps_sheetchecks::HasUniformLoops(ScBodyTag(ScStrip(1)), ScTableLoopType))
      << "one loop of type 6";
}

TEST_F(SheetChecks, LoopScanStopsAtTheFirstVertexOrWireFrameLoop) {
  // Real sheets.
  {
    const sheetbody_test::Plate plate = sheetbody_test::MakePlate(false);
    bool vertexLoop = true, wireLoop = true;
    int count = -1;
    EXPECT_EQ(ps_sheetchecks::FindLoopTypes(plate.body, vertexLoop, wireLoop, count),
              zilkmil::kResultOk);
    EXPECT_FALSE(vertexLoop);
    EXPECT_FALSE(wireLoop);
    EXPECT_EQ(count, 2);
  }
  {
    bool vertexLoop = false, wireLoop = true;
    int count = -1;
    EXPECT_EQ(ps_sheetchecks::FindLoopTypes(ScSquareWithLoneVertex(), vertexLoop, wireLoop, count),
              zilkmil::kResultOk);
    EXPECT_TRUE(vertexLoop);
    EXPECT_FALSE(wireLoop);
    EXPECT_EQ(count, 2);
  }
  // Types answered by the test on a strip of three faces.
  const int strip = ScStrip(3);
  gScLoops = testbody::List(ZILKMILBodyGetLoops, strip);
  const struct {
    std::vector<int> types;
    bool vertexLoop, wireLoop;
    ZILKMILResult result;
  } cases[] = {
      {{2, 9, 4}, false, true, zilkmil::kResultOk},
      {{2, 4, 9}, true, false, zilkmil::kResultOk},
      {{1, 6, 2}, false, false, zilkmil::kResultOk},
      // A loop the kernel cannot type ends the scan with the kernel's result.
      {{2}, false, false, zilkmil::kResultFailure},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.types));
    gScLoopTypes = c.types;
    bool vertexLoop = true, wireLoop = true;
    int count = -1;
    EXPECT_EQ(ps_sheetchecks::FindLoopTypes(strip, vertexLoop, wireLoop, count, ScTableLoopType),
              c.result);
    EXPECT_EQ(vertexLoop, c.vertexLoop);
    EXPECT_EQ(wireLoop, c.wireLoop);
    EXPECT_EQ(count, 3);
  }
  // No body: the kernel's refusal comes back and the count is left alone.
  bool vertexLoop = true, wireLoop = true;
  int count = -1;
  EXPECT_EQ(ps_sheetchecks::FindLoopTypes(0, vertexLoop, wireLoop, count),
            zilkmil::kResultNotAnEntity);
  EXPECT_FALSE(vertexLoop);
  EXPECT_FALSE(wireLoop);
  EXPECT_EQ(count, -1);
}

TEST_F(SheetChecks, ClosedEdgeIsOneThatStartsAndEndsAtOneVertex) {
  const struct {
    const char* name;
    int body;
    bool closed;
  } cases[] = {
      {"plate with a hole", sheetbody_test::MakePlate(false).body, false},
      {"disc bounded by a closed edge", ScDiscOf(false), true},
      {"disc bounded by a ring", ScDiscOf(true), true},
      {"no body", 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(ps_sheetchecks::HasClosedEdge(c.body), c.closed) << c.name;
}

// Coedge curves are judged first, then edge curves; curves the kernel's check passes make no
// fault, and a coedge without a curve of its own is passed over.
TEST_F(SheetChecks, FaultyCurvesAreTheOnesTheGeometryCheckFaults) {
  sheetbody_test::Plate plate = sheetbody_test::MakePlate(true);
  const std::vector<int> coedges = testbody::List(ZILKMILBodyGetCoedges, plate.body);
  ASSERT_EQ(coedges.size(), 8u);
  EXPECT_EQ(testbody::CheckFaults(plate.body), 0);

  zilkmil::test::ClearInjections();
  EXPECT_FALSE(ps_sheetchecks::HasFaultyCurves(ScBodyTag(plate.body)));
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILGeometryCheck"), 8) << "one check per edge curve";

  ZILKMILCheckError fault;
  fault.entity = plate.spcurves[3];
  fault.code = zilkmil::kFaultGeomDegenerate;
  zilkmil::test::ClearInjections();
  zilkmil::test::InjectFaults("ZILKMILGeometryCheck", {fault}, 1);
  EXPECT_TRUE(ps_sheetchecks::HasFaultyCurves(ScBodyTag(plate.body)));
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILGeometryCheck"), 1) << "the first fault decides";

  // A coedge carrying an SP-curve of its own is judged before any edge.
  const int own = plate.spcurves[0];
  ASSERT_EQ(ZILKMILCoedgesAttachCurves(1, &coedges[5], &own), zilkmil::kResultOk);
  zilkmil::test::ClearInjections();
  EXPECT_FALSE(ps_sheetchecks::HasFaultyCurves(ScBodyTag(plate.body)));
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILGeometryCheck"), 9);
  zilkmil::test::ClearInjections();
  zilkmil::test::InjectFaults("ZILKMILGeometryCheck", {fault}, 1);
  EXPECT_TRUE(ps_sheetchecks::HasFaultyCurves(ScBodyTag(plate.body)));
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILGeometryCheck"), 1);

  EXPECT_FALSE(ps_sheetchecks::HasFaultyCurves(nullptr)) << "no body, no curve";
}

// A scripted source whose loops can be emptied and whose coedges can be given 2D curves.
class ScLoopSource : public zilktest::ScriptedSourceExporter {
 public:
  using ScriptedSourceExporter::ScriptedSourceExporter;
  bool emptyLoops = false;
  int coedgeWithPCurve = -1;  // the index of the one coedge that answers a 2D curve

  ZILPResult GetNumberOfCoedgesFromLoop(const ZILKIdentifier& loop, int& n) override {
    if (!emptyLoops) return ScriptedSourceExporter::GetNumberOfCoedgesFromLoop(loop, n);
    n = 0;
    return ZILPResult();
  }
  ZILPResult GetCoedgePCurve(const ZILKIdentifier& coedge, ZILKIdentifier& pcurve) override {
    if (coedge.GetEntityValue() !=
        zilktest::SourceEntity(zilktest::SourceKind::kCoedge, coedgeWithPCurve))
      return ZILKDefaultBRepExporter::GetCoedgePCurve(coedge, pcurve);
    pcurve = ZILKIdentifier(zilktest::SourceEntityPointer(zilktest::SourceKind::kCurve, 99),
                            "ZILKGeometryTypePCurve", nullptr, "PCurve");
    return ZILPResult();
  }
};

TEST_F(SheetChecks, LoopLacksGeometryWhenNoCoedgeCarriesWhatIsAskedFor) {
  const zilktest::SourceDescription d = sheetbody_test::SourceSquare(1.0);
  ZILKDocumentHandle document(new zilktest::ScriptedSourceDocument(d));
  ScLoopSource source(document.Get(), d);
  const ZILKIdentifier loop(zilktest::SourceEntityPointer(zilktest::SourceKind::kLoop, 0),
                            ZILKBRepExporter::ZILKBRepTypeLoop, nullptr, "Loop");
  const struct {
    const char* name;
    bool emptyLoops;
    int coedgeWithPCurve;
    bool pcurves;
    bool lacks;
  } cases[] = {
      {"edge curves of a square", false, -1, false, false},
      {"2D curves of a source that offers none", false, -1, true, true},
      {"a 2D curve on the last coedge", false, 3, true, false},
      {"edge curves of a loop without coedges", true, -1, false, true},
      {"2D curves of a loop without coedges", true, 3, true, true},
  };
  for (const auto& c : cases) {
    source.emptyLoops = c.emptyLoops;
    source.coedgeWithPCurve = c.coedgeWithPCurve;
    EXPECT_EQ(ps_sheetchecks::LoopLacksGeometry(loop, &source, c.pcurves), c.lacks) << c.name;
  }
  EXPECT_TRUE(ps_sheetchecks::LoopLacksGeometry(loop, nullptr, false)) << "no exporter";
  EXPECT_TRUE(ps_sheetchecks::LoopLacksGeometry(loop, nullptr, true)) << "no exporter";
}

}  // namespace
