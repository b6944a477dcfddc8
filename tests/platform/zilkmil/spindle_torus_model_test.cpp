// Tori whose minor radius exceeds their major one (spindle tori) are real data: Bottom's rounded
// rims lie on such tori, on the part of the tube outside the axis. The kernel checks, measures and
// bounds them, and its own file carries them through a save and a read unchanged; the reader does
// not refuse them (it refuses radii that are not positive, as the makers of surfaces do).
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/file_test_support.h"
#include "zilktest/model_checks.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;
using zilkmil::testing::Amount;
using zilkmil::testing::CheckRecords;
using zilkmil::testing::DescribeRecords;

namespace {

// The faces of the body on a torus whose minor radius exceeds its major one.
int SpindleFaces(int body) {
  int count = 0;
  for (int face : TagList(ZILKMILBodyGetFaces, body)) {
    int surface = 0;
    ZILKMILTorusDef torus;
    if (ZILKMILFaceGetSurface(face, &surface) == kResultOk &&
        ZILKMILGetTorus(surface, &torus) == kResultOk && torus.minor_radius > torus.major_radius)
      ++count;
  }
  return count;
}

// The volume is compared with the body's read back alone: the integration answers alike for
// alike geometry at any accuracy it is asked, and moves as the geometry moves, so a hundredth
// (the integration then stops at 1e-4 of its own estimate) answers the comparison as the full
// request does, at a fraction of its integration.
constexpr double kReadBackAccuracy = 0.99;

class SpindleTorusModel : public ZilkmilSession {};

TEST_F(SpindleTorusModel, BottomChecksMeasuresAndReadsBackWhole) {
  int body = 0;
  ASSERT_EQ(ImportBrepFile(zilktest::OcctModel("Bottom.brep").c_str(), &body), kResultOk);
  const int spindles = SpindleFaces(body);
  ASSERT_GT(spindles, 0) << "Bottom's rims lie on spindle tori";
  const std::vector<ZILKMILCheckError> faults = CheckRecords(body);
  EXPECT_TRUE(faults.empty()) << DescribeRecords(faults);
  const double volume = Amount(body, kReadBackAccuracy);
  EXPECT_GT(volume, 0.0);
  ZILKMILBox box;
  EXPECT_EQ(ZILKMILBounds(body, &box), kResultOk);

  zilkmil::testing::TempFolder folder;
  const std::string path = folder.File("bottom.x_t");
  ASSERT_EQ(zilkmil::testing::SaveBody(body, path, 0), kResultOk);
  ZILKMILResult read = kResultFailure;
  const std::vector<int> parts = zilkmil::testing::ReadParts(path, 0, &read);
  ASSERT_EQ(read, kResultOk);
  ASSERT_EQ(parts.size(), 1u);
  const int again = parts[0];
  EXPECT_EQ(SpindleFaces(again), spindles);
  const std::vector<ZILKMILCheckError> read_faults = CheckRecords(again);
  EXPECT_TRUE(read_faults.empty()) << DescribeRecords(read_faults);
  EXPECT_NEAR(Amount(again, kReadBackAccuracy), volume, 1e-9 * volume);
  ZILKMILBox read_box;
  ASSERT_EQ(ZILKMILBounds(again, &read_box), kResultOk);
  EXPECT_NEAR(read_box.x_low, box.x_low, 1e-6);
  EXPECT_NEAR(read_box.z_high, box.z_high, 1e-6);
}

}  // namespace
