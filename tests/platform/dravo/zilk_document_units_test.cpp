// An import context made from two documents scales source lengths by the documents' units.
#include <gtest/gtest.h>

#include "dravo/zilk_document.h"
#include "gk/gk_importcontext.h"

namespace {

// A document with just enough to be constructed: the base constructors as they are and a fixed
// type name. Its unit is set only through SetUnit.
class UnitsDocument : public ZILKDocument {
 public:
  using ZILKDocument::ZILKDocument;
  ZILPResult GetType(ZILKString& type) override {
    type = "UNITS";
    return zilk_result::kSuccess;
  }
};

TEST(ZILKDocumentUnits, ImportContextScalesFromSourceUnitToTargetUnit) {
  const struct {
    ZILKUnit source;
    ZILKUnit target;
    double scale;
  } cases[] = {
      {ZILKUnitMillimeter, ZILKUnitMeter, 0.001},
      {ZILKUnitInch, ZILKUnitMillimeter, 25.4},
      {ZILKUnitMeter, ZILKUnitMeter, 1.0},
      {ZILKUnitUnset, ZILKUnitMeter, 1.0},  // a missing unit: nothing to convert
      {ZILKUnitMillimeter, ZILKUnitUnset, 1.0},
      {ZILKUnitMil, ZILKUnitMeter, 1.0},  // no kernel unit
  };
  for (const auto& c : cases) {
    // Packs both enum values into one number, so a failing pair can be read from the trace.
    SCOPED_TRACE(static_cast<int>(c.source) * 100 + static_cast<int>(c.target));
    UnitsDocument source(true, false);
    UnitsDocument target(false, true);
    // A missing unit is tested by not calling SetUnit at all, rather than by setting the unset
    // value.
    if (c.source != ZILKUnitUnset) {
      ASSERT_TRUE(source.SetUnit(c.source).IsSuccess());
    }
    if (c.target != ZILKUnitUnset) {
      ASSERT_TRUE(target.SetUnit(c.target).IsSuccess());
    }
    // The target comes first here, the reverse of the table's column order.
    const Gk_ImportContext context(&target, &source);
    EXPECT_EQ(context.getTarget(), &target);
    EXPECT_EQ(context.getSource(), &source);
    EXPECT_NEAR(context.getUnitScale(), c.scale, c.scale * 1e-12);
    // The negative coordinate shows that the sign is kept: inches to millimetres takes -2 to
    // -50.8.
    const ZILKPoint3D p = context.getMorph().applyToPoint(ZILKPoint3D(1, -2, 3));
    EXPECT_NEAR(p.y(), -2 * c.scale, 1e-12);
    EXPECT_EQ(context.getMorph().isIdentity(), c.scale == 1.0);
  }
}

TEST(ZILKDocumentUnits, ImportContextWithoutADocumentIsTheIdentity) {
  UnitsDocument source(true, false);
  ASSERT_TRUE(source.SetUnit(ZILKUnitMillimeter).IsSuccess());
  // The document that is present is in millimetres, so a unit assumed for the null side could show
  // up as a scale.
  EXPECT_TRUE(Gk_ImportContext(nullptr, &source).getMorph().isIdentity());
  EXPECT_TRUE(Gk_ImportContext(&source, nullptr).getMorph().isIdentity());
}

}  // namespace
