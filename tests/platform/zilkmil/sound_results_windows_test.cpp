// Splits, imprints and sheets in the narrow windows where the engine makes a result the body
// check rejects (an iso circle of a few 1e-7 beside a pole, a cone sheet starting a few 1e-5 from
// its apex): every call answers success with the body checking clean and its area kept, or
// refuses with the partition exactly as it was.
#include <cmath>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/numbers.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;
using zilkmil::testing::Amount;
using zilkmil::testing::CheckRecords;
using zilkmil::testing::Cone;
using zilkmil::testing::DescribeRecords;
using zilkmil::testing::Sphere;
using zilktest::kPi;

namespace sound_windows {

// Area (sheets) or volume (solids) kept by calls that cut no material away.
constexpr double kAmountKept = 1e-9;

std::string Dump(int partition) {
  return zilkmil::test::DumpPartition(partition);
}

void Release(std::initializer_list<int*> arrays) {
  for (int* a : arrays)
    if (a) {
      EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);
    }
}

ZILKMILSpan FaceSpan(int face) {
  ZILKMILSpan span;
  EXPECT_EQ(ZILKMILFaceGetSpan(face, &span), kResultOk);
  return span;
}

// One call on a body: a split or an imprint on one of its faces.
struct Call {
  enum Kind { kSplit, kImprint } kind;
  bool along_u;
  double at;
};

// The iso line of the call's imprint (0 for a split).
int ToolOf(int face, const Call& call) {
  if (call.kind == Call::kSplit) return 0;
  int surface = 0, iso = 0;
  EXPECT_EQ(ZILKMILFaceGetSurface(face, &surface), kResultOk);
  EXPECT_EQ(call.along_u ? ZILKMILSurfaceUIsoparamCurve(surface, call.at, &iso)
                         : ZILKMILSurfaceVIsoparamCurve(surface, call.at, &iso),
            kResultOk);
  return iso;
}

ZILKMILResult RunCall(int face, const Call& call, int iso) {
  const ZILKMILSpan span = FaceSpan(face);
  int n_faces = 0, n_edges = 0;
  int *faces = nullptr, *edges = nullptr;
  ZILKMILResult r = kResultOk;
  if (call.kind == Call::kSplit) {
    r = ZILKMILFaceSplitAtParam(face, call.at, call.along_u ? 0 : 1, nullptr, &n_edges, &edges,
                                &n_faces, &faces);
  } else {
    const ZILKMILDomain interval = call.along_u ? ZILKMILDomain{span.v_low, span.v_high}
                                                : ZILKMILDomain{span.u_low, span.u_high};
    r = ZILKMILFaceImprintCurve(face, iso, interval, &n_faces, &faces, &n_edges, &edges);
  }
  Release({faces, edges});
  return r;
}

class SoundResultsWindows : public ZilkmilSession {
 protected:
  // The call answers success with a clean body of the same amount, or 148 leaving the partition
  // as it was. The tool curve of an imprint is made before the partition is taken.
  void ExpectSoundOrRefused(int body, const Call& call) {
    SCOPED_TRACE(::testing::Message() << (call.kind == Call::kSplit ? "split " : "imprint ")
                                      << (call.along_u ? "u = " : "v = ") << call.at);
    ASSERT_TRUE(CheckRecords(body).empty()) << "the body must start valid";
    const double amount = Amount(body);
    const int face = TagList(ZILKMILBodyGetFaces, body).at(0);
    const int iso = ToolOf(face, call);
    const std::string before = Dump(partition_);
    const ZILKMILResult r = RunCall(face, call, iso);
    if (r != kResultOk) {
      EXPECT_EQ(r, kResultInvalidResult);
      EXPECT_EQ(Dump(partition_), before);
      return;
    }
    const std::vector<ZILKMILCheckError> faults = CheckRecords(body);
    EXPECT_TRUE(faults.empty()) << DescribeRecords(faults);
    EXPECT_NEAR(Amount(body), amount, kAmountKept * amount);
  }

  // The sheet of the surface over the span: made and clean with the span's area, or refused
  // leaving nothing behind.
  int SheetOrNothing(int surface, const ZILKMILSpan& span) {
    const std::string before = Dump(partition_);
    int sheet = 0;
    const ZILKMILResult r = ZILKMILSurfaceMakeSheetBody(surface, span, &sheet);
    if (r != kResultOk) {
      EXPECT_EQ(Dump(partition_), before) << r;
      return 0;
    }
    const std::vector<ZILKMILCheckError> faults = CheckRecords(sheet);
    EXPECT_TRUE(faults.empty()) << DescribeRecords(faults);
    return sheet;
  }
};

int ImportModel(const std::string& name) {
  int body = 0;
  EXPECT_EQ(ImportBrepFile(zilktest::KernelModel(name).c_str(), &body), kResultOk) << name;
  return body;
}

// The distances from the sphere's north pole: the engine's iso circle there is a few 1e-7 long
// at 1e-7, clean at 1e-5 and nothing at 1e-8.
constexpr double kPoleDistances[] = {1e-5, 1e-6, 1e-7, 5e-8, 1e-8};

// Splits of the solid sphere of radius 5 and imprints of its v-iso lines beside the north pole.
TEST_F(SoundResultsWindows, SphereSplitsAndImprintsBesideThePole) {
  for (double d : kPoleDistances) {
    for (Call::Kind kind : {Call::kSplit, Call::kImprint}) {
      const int body = ImportModel("sphere_r5.brep");
      ExpectSoundOrRefused(body, {kind, false, kPi / 2 - d});
    }
  }
}

// Sphere sheets whose span ends just short of the north pole.
TEST_F(SoundResultsWindows, SphereSheetsEndingBesideThePole) {
  const int sphere = Sphere(5.0);
  for (double d : kPoleDistances) {
    SCOPED_TRACE(d);
    const ZILKMILSpan span{0.0, 0.0, 2 * kPi, kPi / 2 - d};
    const int sheet = SheetOrNothing(sphere, span);
    if (sheet == 0) continue;
    const double area = 25.0 * 2 * kPi * std::sin(span.v_high);
    EXPECT_NEAR(Amount(sheet), area, 1e-6 * area);
  }
}

// A whole-turn cone sheet that starts a little way from its apex, imprinted with a u-iso line:
// the sheet, and then the imprint, are sound or refused.
TEST_F(SoundResultsWindows, ConeSheetBesideItsApexImprintedAlongU) {
  const double radius = 2.0, half_angle = 0.3;
  const int cone = Cone(radius, half_angle);
  const double apex = -radius / std::sin(half_angle);
  for (double d : {1.2e-5, 1e-6, 1e-4}) {
    for (double top : {0.0, 2.0}) {
      SCOPED_TRACE(::testing::Message() << "from " << d << " off the apex to " << top);
      const int sheet = SheetOrNothing(cone, {0.0, apex + d, 2 * kPi, top});
      if (sheet == 0) continue;
      ExpectSoundOrRefused(sheet, {Call::kImprint, true, 0.1886});
      ExpectSoundOrRefused(sheet, {Call::kSplit, true, 0.1886});
    }
  }
}

}  // namespace sound_windows

namespace sound_windows {

// A plate bent square along u = 1 (degree 1 in u) breaks its tangents there: a sheet over the whole
// plate reports it (31), a sheet that stops short of the bend does not, though its surface bends
// beyond it.
TEST_F(SoundResultsWindows, TangentBreaksCountOnlyInsideTheFace) {
  const double vertices[] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1};
  const double u_knots[] = {0, 0, 1, 2, 2};
  const double v_knots[] = {0, 0, 1, 1};
  ZILKMILSessionSetContinuityCheckFlag(0);
  int bent = 0;
  ASSERT_EQ(ZILKMILCreateBSplSurface_2(3, 2, 2, 3, 2, vertices, u_knots, v_knots, 0, 0, &bent),
            kResultOk);
  int whole = 0, short_of_bend = 0;
  ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(bent, {0.0, 0.0, 2.0, 1.0}, &whole), kResultOk);
  ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(bent, {0.0, 0.0, 0.9, 1.0}, &short_of_bend), kResultOk);
  ZILKMILSessionSetContinuityCheckFlag(1);
  auto not_g1 = [](int body) {
    int count = 0;
    for (const ZILKMILCheckError& f : CheckRecords(body)) count += f.code == kFaultNotG1 ? 1 : 0;
    return count;
  };
  EXPECT_GT(not_g1(whole), 0);
  EXPECT_EQ(not_g1(short_of_bend), 0);
}

}  // namespace sound_windows
