// The recorders the healing tests read: each records what a run fires, in order, and no more
// than what was fired while it lived.
#include "zilktest/heal_recorders.h"

#include <string>
#include <vector>

#include "connector_fixture.h"
#include "util/ps_optiondoc.h"

namespace {

using HealRecorders = ConnectorSession;

// Fires one of each kind of event while a set of recorders is alive, then compares what each
// recorder kept with what was fired. Recorders listen from construction on, so the order of
// declarations and firings decides what is seen. The printer recorder lives in an inner scope, and
// its lines are copied out before it ends.
TEST_F(HealRecorders, RecordWhatARunTellsAndNothingElse) {
  // No recorder exists yet, so the exact comparison of the messages below fails if this text turns
  // up.
  ZILKMessageEvent::Fire("before the recorders");
  zilktest::TaskEventRecorder tasks;
  zilktest::TextEventRecorder texts;
  zilktest::AssertionRecorder assertions;
  zilktest::PhaseRecorder phase(Ps_OptionDoc::HealPhase);
  ASSERT_TRUE(phase.Attached()) << "the heal phase is registered at start";
  // Declared outside the block because the printer recorder they are filled from is gone after it.
  std::vector<std::string> printedErrors, printedWarnings;
  {
    zilktest::PrinterRecorder printed;
    ZILKEventBus::Fire(ZILKStartTaskEvent("NewHealBodyStart", "HealBody", 50));
    Ps_OptionDoc::HealPhase.setMax(-1);
    ZILKMessageEvent::Fire("Healing body %d", 3);
    ZILKWarningEvent::Fire("face dropped");
    // The condition is false, yet the run goes on: the end event and setOver after it must still
    // be recorded.
    GK_ASSERT(1 == 2);
    ZILKEventBus::Fire(ZILKEndTaskEvent(ZILPResult(), "NewHealBodyEnd", "HealBody", 50, false));
    Ps_OptionDoc::HealPhase.setOver();
    ZILKWarning::Printf("a printed warning");
    printedErrors = printed.Errors();
    printedWarnings = printed.Warnings();
  }
  ASSERT_EQ(tasks.Events().size(), 2u);
  EXPECT_EQ(tasks.Names(), (std::vector<std::string>{"NewHealBodyStart", "NewHealBodyEnd"}));
  EXPECT_TRUE(tasks.Events()[0].start);
  EXPECT_EQ(tasks.Events()[1].task, "HealBody");
  EXPECT_EQ(tasks.Events()[1].level, 50);
  EXPECT_EQ(tasks.Events()[1].result, 0u);
  EXPECT_TRUE(tasks.Balanced());
  EXPECT_EQ(texts.Messages(), std::vector<std::string>{"Healing body 3"});
  EXPECT_EQ(texts.Warnings(), std::vector<std::string>{"face dropped"});
  EXPECT_EQ(assertions.Count(), 1);
  EXPECT_NE(assertions.LastFile().find("heal_recorders_test.cpp"), std::string::npos);
  EXPECT_EQ(phase.Count(Gk_Observer::Event::kMax), 1);
  EXPECT_EQ(phase.Count(Gk_Observer::Event::kOver), 1);
  ASSERT_FALSE(phase.Steps().empty());
  // setMax(-1) came first and setOver() last, so the two ends of the list check the order of the
  // steps.
  EXPECT_EQ(phase.Steps().front().max, -1);
  EXPECT_TRUE(phase.Steps().back().over);
  EXPECT_FALSE(printedErrors.empty()) << "the assertion is printed";
  ASSERT_EQ(printedWarnings.size(), 1u);
  EXPECT_NE(printedWarnings[0].find("a printed warning"), std::string::npos);

  // An end without its start, or a start left open, is not balanced.
  ZILKEventBus::Fire(ZILKEndTaskEvent(ZILPResult(), "StitchEnd", "Stitch", 50, false));
  EXPECT_FALSE(tasks.Balanced());
  // Drops the unmatched end, so the next check sees only a start left open.
  tasks.Clear();
  ZILKEventBus::Fire(ZILKStartTaskEvent("StitchStart", "Stitch", 50));
  EXPECT_FALSE(tasks.Balanced());
}

}  // namespace
