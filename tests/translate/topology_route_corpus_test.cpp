// Sample models read by the peer and translated by the connector into a part file through the
// topology route, then read back: as many bodies, faces, edges and vertices as the engine's
// explorer finds in the source, the same volume (solids) or area (sheets) within 1e-6 after the
// unit scale (or within what the source's own curve tolerances allow), and every body clean by
// the kernel check wherever the engine's analyzer passes the source, but for the tangent breaks
// the source's own faces carry.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "gk/gk_optiondoc.h"
#include "topology_route_session.h"
#include "tplgy/document/ps_documenttag.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_unit.h"
#include "zilkbase/zilp_result.h"
#include "zilkmil/zilkmil.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/file_test_support.h"
#include "zilktest/sample_models.h"

namespace {

namespace zt = zilkmil::testing;

// The sample's numbers per number of the read-back part file. The import context of a target
// without a unit of its own takes the source's numbers unscaled (its unit morph is the identity),
// so the part file holds the source's millimetre numbers as they were.
double TcMillimetresPerUnit(ZILKDocument* /*document*/) {
  return 1.0;
}

struct TcModel {
  const char* path;       // under the data folder
  bool shellsAsTopology;  // "/XGeneric/ImportSingleFace2DShellAsTopology"
  // How near the volume (solids) or area (sheets) must come to the engine's, relative. The route
  // carries the source's surfaces, curves and points, and its 2D curves only where they lie on
  // their edges within the edges' tolerances (it projects the others); where the source holds its
  // 3D curves only within their tolerances of its 2D curves, the faces those curves bound differ
  // by what the tolerances allow, and the bound says so.
  double accuracy = 1e-6;
  // Tangent breaks (kernel check fault 31) the source's own faces carry: the body comes with them
  // and a warning, and the translation answers partial success.
  int sourceBreaks = 0;
};

// bottle: four edges of the thread's B-spline faces have 3D curves the source holds only within
// 4e-6 to 0.016 of its 2D curves (their tolerances); the route keeps the source's 2D curves there,
// so the faces bound the source's volume (pcurves projected from the 3D curves, however tightly,
// bound one 2.5e-6 off, as the engine's own projection of them does: -2.528e-6).
// shell1: 302 edges have 3D curves the source holds only within their tolerances (up to 2e-4) of
// its 2D curves; with the source's 2D curves kept the area comes within 1.2e-7 (projections of
// the 3D curves bound one 7.7e-6 off, the engine's own 6.7e-6).
// linkrods: a B-spline face (degree 6 by 8) whose inner knot at v = -0.0257 repeats 8 times and
// where, near u = -0.33, the patch after the knot folds back: its v derivative nearly vanishes
// (0.0078 against 0.136 before the knot) and its normal turns over, 180 degrees from the normal
// before the knot. Its other seven such knots, and those of linkrods' other B-spline faces, join
// G1 to within 7e-9 radians. A fold is no tangent break to smooth away (the G1 repair leaves
// joints sharper than 5 degrees); Open CASCADE's analyzer does not look for it.
const TcModel kTcModels[] = {
    {"occ/Bottom.brep", false},
    {"occ/Motor-c.brep", false},
    {"occ/Pump_Nut.brep", false},
    {"occ/CrankArm.brep", false},
    {"occ/bottle.brep", false},
    {"step/screw.step", false},
    {"step/linkrods.step", false, 1e-6, 1},
    {"occ/shell1.brep", true},
    {"occ/face.brep", true},
};

// What the engine's explorer finds: a solid, a shell in no solid and a face in no shell are one
// body each, as the peer hands them. Volumes and areas are integrated adaptively to the relative
// accuracy the kernel's mass properties work to: the engine's fixed Gauss integration is off by
// some 1e-6 to 5e-5 on the rational B-spline faces of Bottom, Motor-c, CrankArm and the bottle.
constexpr double kTcIntegration = 1e-9;

struct TcCounts {
  int bodies = 0, faces = 0, edges = 0, vertices = 0;
  double volume = 0.0, area = 0.0;  // of the solids, of the other bodies
};

int TcUnique(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, kind, map);
  return map.Extent();
}

TcCounts TcSource(const TopoDS_Shape& shape) {
  TcCounts c;
  for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) {
    ++c.bodies;
    GProp_GProps props;
    BRepGProp::VolumeProperties(e.Current(), props, kTcIntegration);
    c.volume += props.Mass();
  }
  for (TopExp_Explorer e(shape, TopAbs_SHELL, TopAbs_SOLID); e.More(); e.Next()) {
    ++c.bodies;
    GProp_GProps props;
    BRepGProp::SurfaceProperties(e.Current(), props, kTcIntegration);
    c.area += props.Mass();
  }
  for (TopExp_Explorer e(shape, TopAbs_FACE, TopAbs_SHELL); e.More(); e.Next()) {
    ++c.bodies;
    GProp_GProps props;
    BRepGProp::SurfaceProperties(e.Current(), props, kTcIntegration);
    c.area += props.Mass();
  }
  c.faces = TcUnique(shape, TopAbs_FACE);
  c.edges = TcUnique(shape, TopAbs_EDGE);
  c.vertices = TcUnique(shape, TopAbs_VERTEX);
  return c;
}

// The codes of the faults the kernel check finds on `body` (faces against one another left out, as
// a part file's round trip moves no face), appended to `codes`.
void TcFaultCodes(int body, std::vector<int>& codes) {
  ZILKMILBodyCheckOpt options;
  options.check_face_face = 0;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  ASSERT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), zilkmil::kResultOk);
  for (int i = 0; i < n; ++i) codes.push_back(faults[i].code);
  if (faults) {
    EXPECT_EQ(ZILKMILArrayDelete(faults), zilkmil::kResultOk);
  }
}

using TopologyRouteCorpus = topology_route::Session<::testing::TestWithParam<TcModel>>;

std::string TcName(const ::testing::TestParamInfo<TcModel>& info);

// The checks of one model, its part file written in `folder`.
void TcCheckModel(const TcModel& m, const zt::TempFolder& folder) {
  const std::string path = zt::SampleRoot() + "/" + m.path;
  const bool step = zt::EndsWith(path, ".step");
  const zilktest::EngineAllocations reading;
  const TopoDS_Shape shape = zt::ReadModel(path);
  ASSERT_FALSE(shape.IsNull()) << path;
  const TcCounts expected = TcSource(shape);
  const bool valid = BRepCheck_Analyzer(shape).IsValid();

  const std::string out = folder.File("out.x_t");
  topology_route::TranslateToPart(
      path, step ? ZILKPeerDocument::kStep : ZILKPeerDocument::kBRep, m.shellsAsTopology, out,
      m.sourceBreaks > 0 ? zilk_result::kPartialSuccess : zilk_result::kSuccess);
  if (::testing::Test::HasFatalFailure()) return;
  const ZILKDocumentHandle back = topology_route::ReadPart(out);
  ASSERT_NE(back.Get(), nullptr);
  TcCounts got;
  std::vector<int> faults;
  const double mm = TcMillimetresPerUnit(back.Get());
  for (Ps_BodyTag* tag : static_cast<Ps_DocumentTag*>(back.Get())->GetSolids()) {
    const int body = Ps_TagValue(tag);
    ++got.bodies;
    got.faces += zt::CountOf(ZILKMILBodyGetFaces, body);
    got.edges += zt::CountOf(ZILKMILBodyGetEdges, body);
    got.vertices += zt::CountOf(ZILKMILBodyGetVertices, body);
    int type = 0;
    ASSERT_EQ(ZILKMILBodyGetType(body, &type), zilkmil::kResultOk);
    const double amount = zt::MassAmount(body);
    if (type == 2) {
      got.volume += amount * mm * mm * mm;
    } else {
      got.area += amount * mm * mm;
    }
    if (valid) TcFaultCodes(body, faults);
  }
  EXPECT_EQ(got.bodies, expected.bodies);
  EXPECT_EQ(got.faces, expected.faces);
  EXPECT_EQ(got.edges, expected.edges);
  EXPECT_EQ(got.vertices, expected.vertices);
  EXPECT_EQ(faults, std::vector<int>(m.sourceBreaks, 31)) << "kernel check fault codes";
  EXPECT_NEAR(got.volume, expected.volume, m.accuracy * std::fabs(expected.volume));
  EXPECT_NEAR(got.area, expected.area, m.accuracy * std::fabs(expected.area));
}

TEST_P(TopologyRouteCorpus, ComesBackAsTheEngineReadsIt) {
  const TcModel& m = GetParam();
  TcCheckModel(m, folder_);
}

std::string TcName(const ::testing::TestParamInfo<TcModel>& info) {
  std::string name = info.param.path;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Samples, TopologyRouteCorpus, ::testing::ValuesIn(kTcModels), TcName);

}  // namespace
