// The toolkit's unit codes and the kernel's units convert both ways where both know the unit.
#include "gk/gk_unitconversion.h"

#include <gtest/gtest.h>

namespace {

TEST(Gk_UnitConversion, EveryLengthUnitRoundTripsWithItsSize) {
  for (int c = ZILKUnitUnset; c <= ZILKUnitMil + 1; ++c) {
    const auto code = static_cast<ZILKUnit>(c);
    SCOPED_TRACE(c);
    double meters = 0.0;
    const bool isLength = GetUnitScaleFactor(code, meters).IsSuccess();
    Gk_Unit unit(Gk_Unit::kFoot);
    const ZILPResult result = GetGkUnitFromZILKUnit(code, unit);
    // The mil is a length the kernel has no unit for.
    if (!isLength || code == ZILKUnitMil) {
      EXPECT_EQ(result.Code(), zilk_result::kInvalidValue);
      EXPECT_EQ(unit, Gk_Unit::foot) << "a failed conversion leaves the unit alone";
      continue;
    }
    ASSERT_TRUE(result.IsSuccess());
    EXPECT_NEAR(unit.inMeters(), meters, meters * 1e-12);
    EXPECT_STREQ(unit.getName().str().c_str(), GetZILKUnitName(code));
    ZILKUnit back = ZILKUnitUnset;
    ASSERT_TRUE(GetZILKUnitFromGkUnit(unit, back).IsSuccess());
    EXPECT_EQ(back, code);
  }
}

TEST(Gk_UnitConversion, AnUnsetKernelUnitHasNoCode) {
  ZILKUnit code = ZILKUnitInch;
  EXPECT_EQ(GetZILKUnitFromGkUnit(Gk_Unit(), code).Code(), zilk_result::kInvalidValue);
  EXPECT_EQ(code, ZILKUnitInch);
}

}  // namespace
