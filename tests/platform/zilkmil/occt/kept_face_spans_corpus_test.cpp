// Every sample model taken into the kernel keeps each face's span as the engine measures the face
// on the body's shape (BRepTools::UVBounds of the converted face): as imported, after a save and
// read in each form, and after a split that changes a face (the split body's faces then answer as
// measured anew, never from a span kept before the split).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel_round_trip.h"
#include "zilktest/kept_face_spans.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/sample_models.h"
#include "zilktest/session_fixture.h"

namespace zilkmil {
namespace {

using testing::CaseName;
using testing::kModels;
using zilktest::ExpectKeptSpansAsMeasured;

class KeptFaceSpans : public testing::KernelSession,
                      public ::testing::WithParamInterface<const char*> {};

TEST_P(KeptFaceSpans, AreTheEnginesMeasureThroughFilesAndSplits) {
  const int body = ImportSample(GetParam());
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
  const ZILKMILResult split = testing::SplitAcrossMiddleOfU(faces[0]);
  ExpectKeptSpansAsMeasured(body, false, split == kResultOk ? "split" : "split refused");
}

INSTANTIATE_TEST_SUITE_P(Corpus, KeptFaceSpans, ::testing::ValuesIn(kModels), CaseName);

}  // namespace
}  // namespace zilkmil
