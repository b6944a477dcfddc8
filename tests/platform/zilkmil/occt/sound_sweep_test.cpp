// The seeded sweep of body-changing calls in its short form (a few hundred calls; fewer in the
// sanitized build): no call answers success with a body that the kernel's check or the engine's
// analyzer rejects, or with its area or volume lost, and no refusal changes the partition. The
// long form is the sound-sweep benchmark.
#include "zilktest/sound_sweep.h"

#include <gtest/gtest.h>

#include "kernel_round_trip.h"
#include "zilktest/sweep_length.h"

namespace zilkmil {
namespace {

class SoundSweepShort : public testing::KernelSession {};

TEST_F(SoundSweepShort, EverySuccessIsSoundAndEveryRefusalChangesNothing) {
  constexpr unsigned kSeed = 20261216;
  testing::SoundSweep sweep(kSeed, folder_.string());
  const int calls = zilktest::SweepLength(300);
  const testing::SweepReport& report = sweep.Run(calls, calls * 2);
  RecordProperty("seed", static_cast<int>(report.seed));
  RecordProperty("successes", report.successes);
  EXPECT_GT(report.successes, calls / 3) << "a sweep that never succeeds proves nothing";
  for (const std::string& s : report.false_successes) ADD_FAILURE() << "false success: " << s;
  for (const std::string& s : report.changed_on_failure)
    ADD_FAILURE() << "changed on failure: " << s;
}

}  // namespace
}  // namespace zilkmil
