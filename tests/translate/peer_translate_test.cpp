// Sample models made native and translated by the connector into the peer's .brep and STEP
// documents: what comes back through Open CASCADE's own readers has the original's topology and
// volume, and is valid without any fix.
#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <cmath>
#include <filesystem>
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
#include "zilktest/file_test_support.h"

namespace {

// The engine's STEP writer and reader register their controllers once per process and never
// free them: what they allocate is left out of the leak check of sanitizer builds.
struct TrStepAllocations {
  TrStepAllocations() {}  // a guard held for its scope, whatever the build
#ifdef __SANITIZE_ADDRESS__
  __lsan::ScopedDisabler not_checked;
#endif
};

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
  ASSERT_FALSE(std::filesystem::exists(out + ".part"));
  TopoDS_Shape back;
  ASSERT_TRUE(BRepTools::Read(back, out.c_str(), builder));
  const TrCounts a = TrCountsOf(original), b = TrCountsOf(back);
  EXPECT_EQ(b.faces, a.faces);
  EXPECT_EQ(b.edges, a.edges);
  EXPECT_EQ(b.vertices, a.vertices);
  const double va = TrVolume(original), vb = TrVolume(back);
  EXPECT_NEAR(vb, va, 1e-6 * std::fabs(va));
  EXPECT_TRUE(BRepCheck_Analyzer(back).IsValid());
}

TEST_P(PeerTranslate, StepOutputIsValidWithTheOriginalsVolumeInMetres) {
  const TrStepAllocations step_allocations;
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
  EXPECT_EQ(TrCountsOf(back).faces, TrCountsOf(original).faces);
  EXPECT_TRUE(BRepCheck_Analyzer(back).IsValid());
}

INSTANTIATE_TEST_SUITE_P(Samples, PeerTranslate, ::testing::Values("Bottom.brep", "Motor-c.brep"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find_first_of(".-"));
                         });

}  // namespace
