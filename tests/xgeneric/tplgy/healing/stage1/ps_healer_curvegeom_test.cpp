// The healer's curve-geometry repair on the catalogue's bodies: a solid is handed back without a
// look, and the kinked wire comes apart at its tangent break into two wires that carry its name
// and together are as long as it, less the gap left at the break.
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "util/ps_optiondoc.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"

namespace {

using zilkmil::testing::Amount;

std::vector<int> HgRepair(int body) {
  const Ps_PostProcessUtil::BodyList list =
      Ps_Healer::FixCurveGeomErrors(Ps_TagPointer<Ps_BodyTag>(body));
  std::vector<int> tags;
  for (const std::int64_t entry : list) tags.push_back(static_cast<int>(entry));
  return tags;
}

class HealerCurveGeometry : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    ASSERT_TRUE(Ps_OptionDoc::FixCurveGeomErrors->SetValue(true).IsSuccess());
  }
};

TEST_F(HealerCurveGeometry, ASolidComesBackAloneUnchecked) {
  const int solid = zilkmil::testing::VertexOffEdges();
  ASSERT_NE(solid, 0);
  const zilktest::KernelScript script;
  EXPECT_EQ(HgRepair(solid), std::vector<int>{solid});
  EXPECT_EQ(script.Calls("ZILKMILCheckBody"), 0);
}

// The wire runs 10 units per unit of its parameter, along x to the break at 1 and then along y;
// each piece stops 1e-4 of the parameter short of the break.
TEST_F(HealerCurveGeometry, TheKinkedWireComesApartAtItsBreak) {
  const int wire = zilkmil::testing::KinkedBSplineWire();
  ASSERT_NE(wire, 0);
  const std::vector<ZILKMILCheckError> faults = zilkmil::testing::CheckRecords(wire);
  ASSERT_FALSE(faults.empty());
  ASSERT_EQ(faults[0].code, zilkmil::kFaultNotG1);
  const std::string name = zilkmil::testing::NameOf(wire);
  ASSERT_FALSE(name.empty());
  const double length = Amount(wire);

  const std::vector<int> pieces = HgRepair(wire);
  ASSERT_EQ(pieces.size(), 2u);
  double total = 0.0;
  for (const int piece : pieces) {
    EXPECT_NE(piece, wire);
    EXPECT_EQ(zilkmil::testing::NameOf(piece), name);
    EXPECT_TRUE(zilkmil::testing::CheckRecords(piece).empty());
    total += Amount(piece);
  }
  EXPECT_NEAR(total, length - 2 * 1e-4 * 10.0, 1e-6);

  // Switched off, the repair hands the wire back.
  ASSERT_TRUE(Ps_OptionDoc::FixCurveGeomErrors->SetValue(false).IsSuccess());
  EXPECT_EQ(HgRepair(wire), std::vector<int>{wire});
}

}  // namespace
