// The two holders of kernel entities for one operation: the trim-data holder, whose pcurve array
// is kernel memory that starts zero-filled and goes with it, with its pcurves unless kept; and the
// entity guard, which deletes an owned entity on release or when it goes and leaves one it does
// not own.
#include "representation/sheet/ps_trimdataholder.h"

#include <gtest/gtest.h>

#include <vector>

#include "connector_fixture.h"
#include "representation/sheet/ps_entityguard.h"
#include "representation/sheet/sheetbody_curves_fixture.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/kernel_script.h"
#include "zilktest/partition_state.h"

namespace {

using TrimHolders = ConnectorSession;

bool ThAlive(int tag) {
  ZILKMILLogical alive = 0;
  return tag != 0 && ZILKMILIsEntity(tag, &alive) == zilkmil::kResultOk && alive != 0;
}

int ThPlane() {
  ZILKMILPlaneDef plane;
  int surface = 0;
  EXPECT_EQ(ZILKMILCreatePlane(&plane, &surface), zilkmil::kResultOk);
  return surface;
}

// A pcurve on the plane over a straight 2D curve from (0, 0) to (1, 0); the 2D curve is added to
// `bases` for the test to delete.
int ThPCurve(int plane, std::vector<int>& bases) {
  bases.push_back(Ps_SheetBodyCurvesTest::Segment({0, 0}, {1, 0}));
  return Ps_SheetBodyCurvesTest::PCurveOn(bases.back(), plane);
}

TEST_F(TrimHolders, TheHolderOwnsItsArrayAndItsPCurvesUnlessKept) {
  const int plane = ThPlane();
  ZILKMILDomain intervals[3] = {{0, 1}, {0, 1}, {0, 1}};
  int loops[3] = {1, 1, 1};
  int sets[3] = {1, 1, 1};
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept" : "not kept");
    std::vector<int> bases;
    std::vector<int> pcurves;
    const size_t arrays = zilkmil::LiveAllocationCount();
    {
      Ps_TrimDataHolder holder(3, intervals, loops, sets);
      ASSERT_TRUE(holder.IsAllocated());
      EXPECT_EQ(holder.n_curves, 3);
      EXPECT_EQ(holder.intervals, intervals);
      EXPECT_EQ(holder.loop_numbers, loops);
      EXPECT_EQ(holder.set_numbers, sets);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(holder.curves[i], 0) << i;
      EXPECT_EQ(zilkmil::LiveAllocationCount(), arrays + 1);
      // The last entry stays 0, as for a pcurve that could not be made.
      for (int i = 0; i < 2; ++i) pcurves.push_back(holder.curves[i] = ThPCurve(plane, bases));
      if (keep) holder.SetKeep();
    }
    EXPECT_EQ(zilkmil::LiveAllocationCount(), arrays);
    for (int pcurve : pcurves) EXPECT_EQ(ThAlive(pcurve), keep) << pcurve;
    if (keep) {
      EXPECT_EQ(ZILKMILDeleteEntity(2, pcurves.data()), zilkmil::kResultOk);
    }
    EXPECT_EQ(ZILKMILDeleteEntity(static_cast<int>(bases.size()), bases.data()),
              zilkmil::kResultOk);
  }
  EXPECT_EQ(ZILKMILDeleteEntity(1, &plane), zilkmil::kResultOk);
}

// No kernel memory for the array: the holder says so, lists nothing and goes without harm.
TEST_F(TrimHolders, AHolderWithoutMemoryListsNothing) {
  int loops[1] = {1};
  zilktest::KernelScript script;
  script.Answer("ZILKMILMemoryAllocate", zilkmil::kResultFailure);
  const zilktest::PartitionState before(partition_);
  {
    Ps_TrimDataHolder holder(1, nullptr, loops, loops);
    EXPECT_FALSE(holder.IsAllocated());
    EXPECT_EQ(holder.curves, nullptr);
  }
  EXPECT_TRUE(before.NothingLeftBehind());
}

TEST_F(TrimHolders, TheGuardDeletesWhatItOwns) {
  struct Case {
    const char* name;
    bool owned;
    bool giveUp;   // SetOwned(false) after construction
    bool release;  // Release before the guard goes
    bool alive;
  };
  const Case cases[] = {
      {"owned, gone with the guard", true, false, false, false},
      {"owned, released", true, false, true, false},
      {"not owned", false, false, true, true},
      {"given up", true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int plane = ThPlane();
    {
      Ps_EntityGuard guard(plane, c.owned);
      if (c.giveUp) guard.SetOwned(false);
      if (c.release) {
        guard.Release();
        EXPECT_EQ(guard.GetTag(), c.owned ? 0 : plane);
      }
    }
    EXPECT_EQ(ThAlive(plane), c.alive);
    if (c.alive) {
      int tag = plane;
      EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
    }
  }
}

}  // namespace
