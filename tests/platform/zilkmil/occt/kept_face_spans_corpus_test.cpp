// Every sample model taken into the kernel keeps each face's span as the engine measures the face
// on the body's shape (BRepTools::UVBounds of the converted face): as imported, after a save and
// read in each form, and after a split that changes a face (the split body's faces then answer as
// measured anew, never from a span kept before the split).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel_round_trip.h"
#include "zilktest/kept_face_spans.h"
#include "zilktest/sample_models.h"
#include "zilktest/session_fixture.h"

namespace zilkmil {
namespace {

using testing::CaseName;
using testing::kModels;
using testing::ReadModel;
using testing::SampleRoot;
using zilktest::ExpectKeptSpansAsMeasured;

class KeptFaceSpans : public testing::KernelSession,
                      public ::testing::WithParamInterface<const char*> {};

TEST_P(KeptFaceSpans, AreTheEnginesMeasureThroughFilesAndSplits) {
  const std::string path = SampleRoot() + "/" + GetParam();
  ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing";
  const TopoDS_Shape shape = ReadModel(path);
  ASSERT_FALSE(shape.IsNull()) << path;
  const int body = Import(shape);
  ASSERT_NE(body, 0);
  ExpectKeptSpansAsMeasured(body, true, "imported");
  for (int format : {kFormatText, kFormatBinary}) {
    ZILKMILResult result = kResultOk;
    const int back = RoundTrip(body, format, &result);
    ASSERT_EQ(result, kResultOk);
    ASSERT_NE(back, 0);
    ExpectKeptSpansAsMeasured(back, true, format == kFormatText ? "text" : "binary");
  }
  // The first face split across the middle of its u span (a refusal leaves the body as it was).
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, body);
  if (faces.empty()) return;  // a body of edges and points (edge.brep, asahi.brep)
  ZILKMILSpan span;
  ASSERT_EQ(ZILKMILFaceGetSpan(faces[0], &span), kResultOk);
  int n_edges = 0, n_faces = 0;
  int *edges = nullptr, *pieces = nullptr;
  const ZILKMILResult split = ZILKMILFaceSplitAtParam(faces[0], 0.5 * (span.u_low + span.u_high), 0,
                                                      nullptr, &n_edges, &edges, &n_faces, &pieces);
  for (int* a : {edges, pieces})
    if (a) {
      EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);
    }
  ExpectKeptSpansAsMeasured(body, false, split == kResultOk ? "split" : "split refused");
}

INSTANTIATE_TEST_SUITE_P(Corpus, KeptFaceSpans, ::testing::ValuesIn(kModels), CaseName);

}  // namespace
}  // namespace zilkmil
