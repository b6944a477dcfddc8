// Units: a length in metres finds its unit; factors and the unit settings round-trip.
#include "zilkbase/zilk_unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Takes lengths through GetZILKUnit and back through GetUnitScaleFactor, then checks what both
// refuse. Refused calls must leave their output argument untouched, so outputs start with
// recognisable values. The last test changes static settings and unsets them at its end.
TEST(ZILKUnit, LengthFindsItsUnit) {
  struct Case {
    double meters;
    ZILKUnit unit;
  };
  const Case cases[] = {{1.0, ZILKUnitMeter},       {0.001, ZILKUnitMillimeter},
                        {0.0254, ZILKUnitInch},     {1000.0 / 1000.0, ZILKUnitMeter},
                        {0.3048, ZILKUnitFoot},     {0.5, ZILKUnitUnset},
                        {1e-6, ZILKUnitMicrometer}, {1609.344, ZILKUnitMile}};
  for (const Case& c : cases) {
    // A unit no case expects, so a call that succeeds without writing its answer is caught.
    ZILKUnit unit = ZILKUnitUnitless;
    ASSERT_TRUE(GetZILKUnit(c.meters, unit).IsSuccess()) << c.meters;
    EXPECT_EQ(unit, c.unit) << c.meters;
    double back = 0;
    // 0.5 matches no unit: the lookup still succeeds but answers ZILKUnitUnset, which has no
    // factor to convert back.
    if (c.unit != ZILKUnitUnset) {
      ASSERT_TRUE(GetUnitScaleFactor(unit, back).IsSuccess());
      EXPECT_DOUBLE_EQ(back, c.meters);
    }
  }
}

TEST(ZILKUnit, RefusesNonLengths) {
  ZILKUnit unit = ZILKUnitInch;
  for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(GetZILKUnit(bad, unit).Code(), zilk_result::kInvalidValue);
  }
  // Still the starting inch after four refusals.
  EXPECT_EQ(unit, ZILKUnitInch);
  double factor = 7.0;
  EXPECT_FALSE(GetUnitScaleFactor(ZILKUnitUnset, factor).IsSuccess());
  EXPECT_FALSE(GetUnitScaleFactor(ZILKUnitUnitless, factor).IsSuccess());
  EXPECT_FALSE(GetUnitScaleFactor(static_cast<ZILKUnit>(99), factor).IsSuccess());
  EXPECT_EQ(factor, 7.0);
  EXPECT_STREQ(GetZILKUnitName(ZILKUnitMeter), "meter");
  EXPECT_STREQ(GetZILKUnitName(ZILKUnitUnset), "");
}

TEST(ZILKUnitValue, ReceivingUnitFollowsItsSource) {
  ZILKUnitValue::SetApplicationUnit(ZILKUnitMillimeter);
  ZILKUnitValue::SetWriteUnit(ZILKUnitInch);
  // Picks which of the two settings the getter reads; they differ, so the switch shows as
  // millimetre, then inch.
  set_receiving_system_unit(UserApplicationUnit);
  EXPECT_EQ(ZILKUnitValue::GetReceivingSystemUnit(), ZILKUnitMillimeter);
  set_receiving_system_unit(UserWriteUnit);
  EXPECT_EQ(ZILKUnitValue::GetReceivingSystemUnit(), ZILKUnitInch);
  ZILKUnitValue::SetApplicationUnit(ZILKUnitUnset);
  ZILKUnitValue::SetWriteUnit(ZILKUnitUnset);
}

}  // namespace
