// Splits and imprints at random parameters through the connector on real models, on solids of
// the periodic kinds and on a whole sphere sheet, with a fixed seed: after every call either the
// body is byte for byte the body saved before the call, or the call answered success and what it
// cut checks clean (a solid of the periodic kinds as a whole).
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/testbodycreator.h"
#include "tplgy/testsolids.h"
#include "zilktest/sweep_length.h"

namespace {

using SplitProperty = ConnectorSession;

// The faults the kernel's face check finds on a face.
int FaceFaults(int face) {
  ZILKMILFaceCheckOpt options;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  if (ZILKMILFaceCheck(face, &options, &n, &faults) != zilkmil::kResultOk) return -1;
  if (faults != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
  return n;
}

int FailureCount() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

struct Model {
  const char* name;
  int (*make)();
  bool wholeCheck;  // checked as a whole after every call (small solids only)
  int calls;
};

// Runs each model's calls from one seeded random sequence.
template <size_t N>
void RunModels(const Model (&models)[N], unsigned seed) {
  std::mt19937 random(seed);
  for (const Model& model : models) {
    const int body = model.make();
    ASSERT_NE(body, 0) << model.name;
    const int failuresBefore = FailureCount();
    const int calls = zilktest::SweepLength(model.calls);
    // The body's text before each call: the text after the call before it (nothing else changes
    // the body between calls).
    std::string text = testsolid::NativeText(body);
    for (int call = 0; call < calls; ++call) {
      const std::vector<int> faces = testbody::List(ZILKMILBodyGetFaces, body);
      ASSERT_FALSE(faces.empty());
      const int face = faces[std::uniform_int_distribution<size_t>(0, faces.size() - 1)(random)];
      ZILKMILSpan span;
      if (ZILKMILFaceGetSpan(face, &span) != zilkmil::kResultOk) continue;
      const bool inU = std::uniform_int_distribution<int>(0, 1)(random) == 0;
      const double low = inU ? span.u_low : span.v_low, high = inU ? span.u_high : span.v_high;
      const double at = std::uniform_real_distribution<double>(low, high)(random);
      const bool whole = call % 4 == 3;  // every fourth call splits the face as a periodic face
      SCOPED_TRACE(std::string(model.name) + " call " + std::to_string(call) +
                   (whole ? " periodic split" : " imprint at " + std::to_string(at)));
      const int faultsBefore = FaceFaults(face);
      std::vector<int> pieces;
      bool answered = true;
      Ps_FaceTag* const tag = Ps_TagPointer<Ps_FaceTag>(face);
      if (whole) {
        int count = 0;
        int* made = nullptr;
        answered = Ps_BodyTag::SplitPeriodicFace(tag, true, 2, &count, &made) == 0;
        if (made != nullptr) {
          pieces.assign(made, made + count);
          PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, made);
        }
      } else {
        unsigned char ok = 1;
        const ZILKDynamicArray<int> made = Ps_BodyTag::SplitFaceAtParameter(
            tag, at, inU ? Ps_BodyTag::kSplitU : Ps_BodyTag::kSplitV, &ok);
        answered = ok != 0;
        for (int i = 0; i < made.Count(); ++i) pieces.push_back(made[i]);
      }
      std::string after = testsolid::NativeText(body);
      if (after == text) continue;  // nothing changed
      text = std::move(after);
      // The body changed: the call answered success, and what it cut checks clean.
      EXPECT_TRUE(answered);
      if (pieces.empty()) pieces.push_back(face);
      int faultsAfter = 0;
      for (int piece : pieces) faultsAfter += FaceFaults(piece);
      EXPECT_LE(faultsAfter, std::max(faultsBefore, 0)) << "the pieces check clean";
      if (model.wholeCheck) {
        EXPECT_EQ(testbody::CheckFaults(body), 0);
      }
      // One broken body tells the story; the next model goes on.
      if (FailureCount() > failuresBefore) break;
    }
    Gk_ErrMgr::resetCounters();
  }
}

TEST_F(SplitProperty, EveryCallLeavesCleanPiecesOrNoChange) {
  const Model models[] = {
      {"Bottom.brep", [] { return testsolid::ReadModel("Bottom.brep"); }, false, 40},
      {"cone", [] { return testsolid::MakeSolid(testsolid::Kind::kCone); }, true, 40},
      {"torus", [] { return testsolid::MakeSolid(testsolid::Kind::kTorus); }, true, 25},
      {"sphere", [] { return testsolid::MakeSolid(testsolid::Kind::kSphere); }, true, 40},
  };
  RunModels(models, 17);
}

// The whole sphere sheet: its splits next to the seam leave thin pieces that meet at the poles.
TEST_F(SplitProperty, EveryCallOnASphereSheetLeavesCleanPiecesOrNoChange) {
  const Model models[] = {
      {"sphere sheet", [] { return testsolid::MakeSolid(testsolid::Kind::kSphereSheet); }, true,
       40},
  };
  RunModels(models, 17);
}

TEST_F(SplitProperty, EveryCallOnMotorCLeavesCleanPiecesOrNoChange) {
  const Model models[] = {
      {"Motor-c.brep", [] { return testsolid::ReadModel("Motor-c.brep"); }, false, 40},
  };
  RunModels(models, 17);
}

}  // namespace
