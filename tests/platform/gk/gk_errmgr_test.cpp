// The error manager: counted assertions through the printer, abort requests, raised errors;
// the engine's start count.
#include "gk/gk_errmgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gk/gk_system.h"
#include "gk/zilkpoint3d.h"
#include "zilkbase/zilk_error.h"

namespace {
// Captures what the toolkit's printers print for the life of the fixture.
class Gk_ErrMgrTest : public testing::Test {
 protected:
  void SetUp() override {
    Gk_ErrMgr::resetCounters();
    old_ = zilk_printer::SetSink([this](zilk_printer::Kind kind, const std::string& text) {
      if (kind == zilk_printer::Kind::kError) errors_.push_back(text);
    });
  }
  void TearDown() override { zilk_printer::SetSink(old_); }

  std::vector<std::string> errors_;
  zilk_printer::Sink old_;
};
}  // namespace

TEST_F(Gk_ErrMgrTest, AssertionIsPrintedWithFileAndLineCountedAndReturns) {
  EXPECT_NO_THROW(Gk_ErrMgr::doAssert("ps_point.cpp", 117));
  EXPECT_NO_THROW(Gk_ErrMgr::doAssert("radius > 0", "ps_surface.cpp", 42));
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 2);
  EXPECT_EQ(Gk_ErrMgr::lastAssertFile(), "ps_surface.cpp");
  EXPECT_EQ(Gk_ErrMgr::lastAssertLine(), 42);
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_NE(errors_[0].find("ps_point.cpp(117)"), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[1].find("ps_surface.cpp(42)"), std::string::npos) << errors_[1];
  EXPECT_NE(errors_[1].find("radius > 0"), std::string::npos) << errors_[1];

  Gk_ErrMgr::doAssert(nullptr, -1);  // a caller without a file still reports
  EXPECT_EQ(Gk_ErrMgr::lastAssertFile(), "Unknown");
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 3);
}

TEST_F(Gk_ErrMgrTest, ValueTypesReportMisuseInsteadOfFailingSilently) {
  ZILKPoint3D p(1, 2, 3);
  EXPECT_EQ(p[3], 0.0);  // out of range: reported, no memory read outside the point
  p[-1] = 5.0;           // written to scratch, the point keeps its coordinates
  EXPECT_EQ(p, ZILKPoint3D(1, 2, 3));
  ZILKPoint3D zero;
  EXPECT_EQ(zero.Normalize(), 0.0);
  p.Divide(0.0);
  EXPECT_EQ(p, ZILKPoint3D(1, 2, 3));
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 4);
  EXPECT_EQ(errors_.size(), 4u);
}

TEST_F(Gk_ErrMgrTest, CheckAbortEndsTheOperationOnlyAfterARequest) {
  EXPECT_NO_THROW(Gk_ErrMgr::checkAbort());
  Gk_ErrMgr::requestAbort();
  EXPECT_TRUE(Gk_ErrMgr::isAbortRequested());
  EXPECT_THROW(Gk_ErrMgr::checkAbort(), Gk_ErrMgr::AbortValue);
  // The request is consumed by the abort it caused.
  EXPECT_FALSE(Gk_ErrMgr::isAbortRequested());
  EXPECT_NO_THROW(Gk_ErrMgr::checkAbort());
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 0);
}

TEST_F(Gk_ErrMgrTest, RaiseThrowsTheCodeAfterPrintingIt) {
  try {
    Gk_ErrMgr::raise("NOT_IMPLEMENTED");
    FAIL() << "raise returned";
  } catch (const Gk_Exception& e) {
    EXPECT_EQ(e.code(), "NOT_IMPLEMENTED");
  }
  EXPECT_EQ(Gk_ErrMgr::raiseCount(), 1);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("NOT_IMPLEMENTED"), std::string::npos);
}

TEST(Gk_System, StartsAndStopsAreCountedAndNeverGoNegative) {
  Gk_System& engine = Gk_System::Instance();
  while (engine.isRunning()) engine.stopEngine();
  long starts = engine.totalStarts(), stops = engine.totalStops();
  engine.startEngine();
  engine.startEngine();
  EXPECT_EQ(engine.startCount(), 2);
  engine.stopEngine();
  EXPECT_TRUE(engine.isRunning());
  engine.stopEngine();
  engine.stopEngine();  // the connector stops on every call, whatever the count
  EXPECT_FALSE(engine.isRunning());
  EXPECT_EQ(engine.startCount(), 0);
  EXPECT_EQ(engine.totalStarts() - starts, 2);
  EXPECT_EQ(engine.totalStops() - stops, 3);
}
