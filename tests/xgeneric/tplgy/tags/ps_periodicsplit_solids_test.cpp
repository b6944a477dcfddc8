// The periodic face split with its default options (both parameters, intersection check on) on
// solids of every periodic surface kind: the answer is success, the body stays valid by the
// kernel check, it has more faces, and its volume is the solid's.
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "gk/gk_observable.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/testbodycreator.h"
#include "tplgy/testshapes.h"
#include "tplgy/testsolids.h"
#include "util/ps_optiondoc.h"

namespace {

using PeriodicSplitSolids = ConnectorSession;
constexpr double kVolumeRelTol = 1e-7;

TEST_F(PeriodicSplitSolids, DefaultSplitKeepsEverySolidValidAndWhole) {
  for (const testsolid::Solid& s : testsolid::kSolids) {
    SCOPED_TRACE(s.name);
    const int body = testsolid::MakeSolid(s.kind);
    ASSERT_NE(body, 0);
    ASSERT_EQ(testbody::CheckFaults(body), 0);
    const double measured = testbody::Amount(body);
    const double volume = s.volume > 0 ? s.volume : measured;
    const size_t faces = testbody::List(ZILKMILBodyGetFaces, body).size();
    EXPECT_EQ(Ps_TagPointer<Ps_BodyTag>(body)->SplitPeriodicFaces(false, 2), zilkmil::kResultOk);
    EXPECT_EQ(testbody::CheckFaults(body), 0);
    EXPECT_GT(testbody::List(ZILKMILBodyGetFaces, body).size(), faces);
    EXPECT_NEAR(testbody::Amount(body), volume, volume * kVolumeRelTol);
  }
}

// The kernel measures the solids it was given as they are, before any split, to the closed form:
// a cone narrowing along its axis is read in turned round, and its faces must stay in the
// surface's first period for the integration to hold its precision.
TEST_F(PeriodicSplitSolids, UnsplitSolidsMeasureTheirClosedFormVolume) {
  constexpr double kClosedFormTol = 1e-9;
  for (const testsolid::Solid& s : testsolid::kSolids) {
    if (s.volume <= 0) continue;
    SCOPED_TRACE(s.name);
    const int body = testsolid::MakeSolid(s.kind);
    ASSERT_NE(body, 0);
    EXPECT_NEAR(testbody::Amount(body), s.volume, s.volume * kClosedFormTol);
  }
}

// Makes the body check report a fault from the moment the split's phase is over, that is for
// the check after the split only.
class FaultAfterSplit : public Gk_Observer {
 public:
  // The next `checks` body checks after the first split's phase is over find a fault.
  FaultAfterSplit(int body, int checks) : checks_(checks) {
    fault_.entity = body;
    fault_.code = zilkmil::kFaultBadLoop;
  }
  void update(const Gk_Observable&, Event event) override {
    if (event != Event::kOver || done_) return;
    done_ = true;
    zilkmil::test::InjectFaults("ZILKMILCheckBody", {fault_}, checks_);
  }

 private:
  ZILKMILCheckError fault_;
  int checks_;
  bool done_ = false;
};

// A split that leaves a valid body with faults goes back to the body as it was, byte for byte,
// and says so.
TEST_F(PeriodicSplitSolids, SplitThatLeavesFaultsIsRolledBack) {
  const int body = testsolid::MakeSolid(testsolid::Kind::kCylinder);
  ASSERT_NE(body, 0);
  const std::string before = testsolid::NativeText(body);
  ASSERT_FALSE(before.empty());
  Gk_Observable* const phase = Ps_OptionDoc::SplitPeriodicPhase.observable();
  ASSERT_NE(phase, nullptr);
  FaultAfterSplit observer(body, 1);
  phase->attach(&observer);
  EXPECT_EQ(Ps_TagPointer<Ps_BodyTag>(body)->SplitPeriodicFaces(false, 2), zilkmil::kResultFailure);
  phase->detach(&observer);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILCheckBody"), 2) << "after the split, then as it was";
  EXPECT_EQ(testsolid::NativeText(body), before);
  EXPECT_EQ(testbody::CheckFaults(body), 0);
  EXPECT_EQ(testbody::List(ZILKMILBodyGetFaces, body).size(), 3u);
}

// A body that had faults before the split is split all the same: the faults are not the split's.
TEST_F(PeriodicSplitSolids, BodyWithFaultsOfItsOwnIsSplitUnjudged) {
  const int body = testsolid::MakeSolid(testsolid::Kind::kCylinder);
  ASSERT_NE(body, 0);
  Gk_Observable* const phase = Ps_OptionDoc::SplitPeriodicPhase.observable();
  ASSERT_NE(phase, nullptr);
  FaultAfterSplit observer(body, 2);
  phase->attach(&observer);
  EXPECT_EQ(Ps_TagPointer<Ps_BodyTag>(body)->SplitPeriodicFaces(false, 2), zilkmil::kResultOk);
  phase->detach(&observer);
  EXPECT_EQ(testbody::List(ZILKMILBodyGetFaces, body).size(), 4u);
  EXPECT_EQ(testbody::CheckFaults(body), 0);
}

// A body without periodic faces is not checked at all: nothing was cut.
TEST_F(PeriodicSplitSolids, UnchangedBodyIsNotChecked) {
  const int box = testbody::MakeBox(10, {0, 0, 0});
  zilkmil::test::ClearInjections();
  EXPECT_EQ(Ps_TagPointer<Ps_BodyTag>(box)->SplitPeriodicFaces(false, 2), zilkmil::kResultOk);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILCheckBody"), 0);
}

}  // namespace
