// What the kernel answers for each face's span, read from the spans kept in the store and
// measured anew on the face's engine shape (BRepTools::UVBounds of the converted face, a periodic
// direction started in the surface's first period), and whether the kept answers built anything.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "zilkmil/zilkmil.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/session_fixture.h"

namespace zilktest {

struct FaceSpanAnswers {
  std::vector<ZILKMILResult> results;
  std::vector<ZILKMILSpan> spans;
};

inline FaceSpanAnswers AskFaceSpans(const std::vector<int>& faces, bool anew) {
  zilkmil::test::MeasureFaceSpansAnew(anew);
  FaceSpanAnswers out;
  for (int face : faces) {
    ZILKMILSpan span{};
    out.results.push_back(ZILKMILFaceGetSpan(face, &span));
    out.spans.push_back(span);
  }
  zilkmil::test::MeasureFaceSpansAnew(false);
  return out;
}

// Every face of the body answers its kept span without an engine shape built (when
// `expect_kept`), and the same as the engine measures it anew: the same result, and where both
// succeed, the same box within `relative` of the box's size (at least 1e-12 absolute).
inline void ExpectKeptSpansAsMeasured(int body, bool expect_kept, const std::string& what,
                                      double relative = 1e-9) {
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, body);
  const int built = zilkmil::test::FaceShapesBuilt();
  const FaceSpanAnswers kept = AskFaceSpans(faces, false);
  if (expect_kept) {
    EXPECT_EQ(zilkmil::test::FaceShapesBuilt(), built) << what << ": a kept span built a shape";
  }
  zilkmil::test::ForgetKeptFaceShapes();
  const FaceSpanAnswers measured = AskFaceSpans(faces, true);
  for (size_t i = 0; i < faces.size(); ++i) {
    ASSERT_EQ(kept.results[i], measured.results[i]) << what << ", face " << faces[i];
    if (kept.results[i] != zilkmil::kResultOk) continue;
    const ZILKMILSpan& a = kept.spans[i];
    const ZILKMILSpan& b = measured.spans[i];
    const double size = std::max({1.0, b.u_high - b.u_low, b.v_high - b.v_low});
    const double tolerance = std::max(1e-12, relative * size);
    EXPECT_NEAR(a.u_low, b.u_low, tolerance) << what << ", face " << faces[i];
    EXPECT_NEAR(a.u_high, b.u_high, tolerance) << what << ", face " << faces[i];
    EXPECT_NEAR(a.v_low, b.v_low, tolerance) << what << ", face " << faces[i];
    EXPECT_NEAR(a.v_high, b.v_high, tolerance) << what << ", face " << faces[i];
  }
}

}  // namespace zilktest
