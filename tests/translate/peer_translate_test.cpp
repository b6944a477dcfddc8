// Sample models made native and translated by the connector into the peer's .brep and STEP
// documents: what comes back through Open CASCADE's own readers has the original's topology and
// volume, and is valid without any fix.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_string.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/engine_step_round_trip.h"
#include "zilktest/file_test_support.h"

namespace {

struct TrCounts {
  int faces, edges, vertices;
};

TrCounts TrCountsOf(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape f, e, v;
  TopExp::MapShapes(shape, TopAbs_FACE, f);
  TopExp::MapShapes(shape, TopAbs_EDGE, e);
  TopExp::MapShapes(shape, TopAbs_VERTEX, v);
  return {f.Extent(), e.Extent(), v.Extent()};
}

double TrVolume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props, 1e-9);
  return props.Mass();
}

// The largest distance, over every use of an edge in a face, between the edge's 3D curve and its
// 2D curve carried onto the face's surface, each at the same parameter, less the edge's
// tolerance; a degenerate edge is measured against its vertex. Positive when some 2D curve
// leaves its edge; `missing` counts uses without a 2D curve.
double TrWorstPCurveExcess(const TopoDS_Shape& shape, int& uses, int& missing) {
  constexpr int kSamples = 9;
  double worst = -1.0;
  uses = missing = 0;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
      ++uses;
      double first = 0.0, last = 0.0;
      const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
      if (pcurve.IsNull() || surface.IsNull()) {
        ++missing;
        continue;
      }
      double f3 = 0.0, l3 = 0.0;
      const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, f3, l3);
      const double tolerance = BRep_Tool::Tolerance(edge);
      for (int i = 0; i <= kSamples; ++i) {
        const double t = first + (last - first) * i / kSamples;
        const gp_Pnt onSurface = surface->Value(pcurve->Value(t).X(), pcurve->Value(t).Y());
        const gp_Pnt onEdge =
            curve.IsNull() ? BRep_Tool::Pnt(TopExp::FirstVertex(edge)) : curve->Value(t);
        worst = std::max(worst, onSurface.Distance(onEdge) - tolerance);
      }
    }
  }
  return worst;
}

ZILKFileHandle TrFile(const std::string& path) {
  return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
}

class PeerTranslate : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(ConnectorStartup(), 0);
    ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
  }
  static void TearDownTestSuite() {
    natives_.clear();
    nativeFolder_.reset();
    ConnectorShutdown();
  }

  // The sample read by the kernel, scaled from millimetres to metres and saved as a native file;
  // made once per sample for the suite.
  static std::string MakeNative(const std::string& sample) {
    auto found = natives_.find(sample);
    if (found != natives_.end()) return found->second;
    if (!nativeFolder_) nativeFolder_.reset(new zilkmil::testing::TempFolder());
    int body = 0;
    EXPECT_EQ(zilkmil::ImportBrepFile(sample.c_str(), &body), zilkmil::kResultOk);
    ZILKMILMorphDef morph;
    for (int i = 0; i < 3; ++i) morph.matrix[i][i] = 1e-3;
    int transform = 0;
    EXPECT_EQ(ZILKMILCreateTransform(&morph, &transform), zilkmil::kResultOk);
    EXPECT_EQ(ZILKMILBodyTransform(body, transform, 1e-8), zilkmil::kResultOk);
    const std::string path = nativeFolder_->File(std::to_string(natives_.size()) + ".x_t");
    const std::u16string wide(path.begin(), path.end());
    ZILKMILFileSaveOpt options;
    EXPECT_EQ(ZILKMILSave(1, &body, wide.c_str(), &options), zilkmil::kResultOk);
    natives_.emplace(sample, path);
    return path;
  }

  // Translates the native file into a peer document of the kind, written at `out`.
  void Translate(const std::string& native, const char* kind, const std::string& out) {
    ZILKDocument* made = nullptr;
    ASSERT_EQ(CreateSourceDocument(&made), 0);
    ZILKDocumentHandle source(made);
    ZILKConverter converter;
    ASSERT_TRUE(source->SetFileHandle(TrFile(native)).IsSuccess());
    ASSERT_TRUE(source->DoLoadHeader().IsSuccess());
    ASSERT_TRUE(source->DoLoad().IsSuccess());
    ZILKDocumentHandle target(new ZILKPeerDocument(false, true, kind));
    ASSERT_TRUE(target->SetFileHandle(TrFile(out)).IsSuccess());
    ASSERT_TRUE(ZILKTranslation::Run(&converter, source, target).IsSuccess());
    EXPECT_EQ(static_cast<ZILKPeerDocument*>(target.Get())->GetNumberOfBodies(), 1);
  }

  zilkmil::testing::TempFolder folder_;
  static std::map<std::string, std::string> natives_;
  static std::unique_ptr<zilkmil::testing::TempFolder> nativeFolder_;
};

std::map<std::string, std::string> PeerTranslate::natives_;
std::unique_ptr<zilkmil::testing::TempFolder> PeerTranslate::nativeFolder_;

TEST_P(PeerTranslate, BRepOutputHasTheOriginalsTopologyAndVolume) {
  const std::string sample = std::string(ZILKTEST_OCCT_DATA_DIR) + "/" + GetParam();
  TopoDS_Shape original;
  BRep_Builder builder;
  ASSERT_TRUE(BRepTools::Read(original, sample.c_str(), builder));
  const std::string out = folder_.File("out.brep");
  Translate(MakeNative(sample), ZILKPeerDocument::kBRep, out);
  // The file alone in its folder: no temporary file is left beside it.
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder_.File("")),
                          std::filesystem::directory_iterator()),
            1);
  TopoDS_Shape back;
  ASSERT_TRUE(BRepTools::Read(back, out.c_str(), builder));
  const TrCounts a = TrCountsOf(original), b = TrCountsOf(back);
  EXPECT_EQ(b.faces, a.faces);
  EXPECT_EQ(b.edges, a.edges);
  EXPECT_EQ(b.vertices, a.vertices);
  const double va = TrVolume(original), vb = TrVolume(back);
  EXPECT_NEAR(vb, va, 1e-6 * std::fabs(va));
  EXPECT_TRUE(BRepCheck_Analyzer(back).IsValid());
  // Every use of an edge got a 2D curve lying on the edge within the edge's tolerance.
  int uses = 0, missing = 0;
  EXPECT_LE(TrWorstPCurveExcess(back, uses, missing), 0.0);
  EXPECT_EQ(missing, 0);
  EXPECT_GE(uses, a.edges);
}

TEST_P(PeerTranslate, StepOutputIsValidWithTheOriginalsVolumeInMetres) {
  const zilktest::EngineAllocations step_allocations;
  const std::string sample = std::string(ZILKTEST_OCCT_DATA_DIR) + "/" + GetParam();
  TopoDS_Shape original;
  BRep_Builder builder;
  ASSERT_TRUE(BRepTools::Read(original, sample.c_str(), builder));
  const std::string out = folder_.File("out.step");
  Translate(MakeNative(sample), ZILKPeerDocument::kStep, out);
  STEPControl_Reader reader;
  ASSERT_EQ(reader.ReadFile(out.c_str()), IFSelect_RetDone);
  ASSERT_GT(reader.TransferRoots(), 0);
  const TopoDS_Shape back = reader.OneShape();
  // The reader gives millimetres: the metres of the file are converted, not taken as they are.
  const double va = TrVolume(original), vb = TrVolume(back);
  EXPECT_NEAR(vb, va, 1e-6 * std::fabs(va));
  EXPECT_TRUE(BRepCheck_Analyzer(back).IsValid());
  // The STEP read back has the original's faces, edges and vertices; those of the engine's own
  // round trip of the .brep through STEP are accepted as well: its reader, mending the wires it
  // reads, gives Bottom a degenerate edge more than the original has (752 edges against 751), which
  // a file carrying the original's topology does not need.
  const TopoDS_Shape engine = zilktest::EngineStepRoundTrip(original, folder_.File("engine.step"));
  ASSERT_FALSE(engine.IsNull());
  const TrCounts ours = TrCountsOf(back), theirs = TrCountsOf(engine), a = TrCountsOf(original);
  const auto same = [](const TrCounts& x, const TrCounts& y) {
    return x.faces == y.faces && x.edges == y.edges && x.vertices == y.vertices;
  };
  EXPECT_TRUE(same(ours, a) || same(ours, theirs))
      << ours.faces << "/" << ours.edges << "/" << ours.vertices << " against the original's "
      << a.faces << "/" << a.edges << "/" << a.vertices << " or the engine's " << theirs.faces
      << "/" << theirs.edges << "/" << theirs.vertices;
}

INSTANTIATE_TEST_SUITE_P(Samples, PeerTranslate, ::testing::Values("Bottom.brep", "Motor-c.brep"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find_first_of(".-"));
                         });

}  // namespace
