// The event bus delivers in subscription order; the fired events carry what their callers gave.
#include "zilkbase/zilk_event_bus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkbase/zilk_translate_event.h"

namespace {

// Sends events through local buses and the process-wide one and checks who receives them, in which
// order and with what text. The first tests drive subscription directly, changes made during a
// delivery included. The later ones use a fixture whose subscription records the name and
// description of each fired event, so a test fires events and then compares the recorded lists.
// This function supplies the descriptions by letting the event write into a string stream.
std::string Describe(const ZILKEvent& event) {
  ZILKStringOutputStream out;
  event.GetFormattedDescription(&out);
  return out.GetText();
}

TEST(ZILKEventBus, SubscribersReceiveInSubscriptionOrder) {
  ZILKEventBus bus;
  std::vector<int> order;
  const int first = bus.Subscribe([&](const ZILKEvent&) { order.push_back(1); });
  bus.Subscribe([&](const ZILKEvent&) { order.push_back(2); });
  bus.Subscribe([&](const ZILKEvent&) { order.push_back(3); });
  // A null handler is refused with 0 and takes no place in the delivery order.
  EXPECT_EQ(bus.Subscribe(nullptr), 0);
  bus.Send(ZILKMessageEvent(ZILKString("hello")));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(bus.Unsubscribe(first));
  // An identifier works once; removing it again reports false.
  EXPECT_FALSE(bus.Unsubscribe(first));
  order.clear();
  bus.Send(ZILKMessageEvent(ZILKString("again")));
  EXPECT_EQ(order, (std::vector<int>{2, 3}));
}

TEST(ZILKEventBus, ChangesDuringDeliveryAreSafe) {
  ZILKEventBus bus;
  std::vector<int> order;
  // Declared before the first handler, which captures it by reference, because the second
  // identifier is not known until that later Subscribe returns.
  int second = 0;
  bus.Subscribe([&](const ZILKEvent&) {
    order.push_back(1);
    bus.Unsubscribe(second);  // removed before its turn: gets nothing
    bus.Subscribe([&](const ZILKEvent&) { order.push_back(4); });  // from the next event on
  });
  second = bus.Subscribe([&](const ZILKEvent&) { order.push_back(2); });
  bus.Subscribe([&](const ZILKEvent&) { order.push_back(3); });
  bus.Send(ZILKProgressStatusEvent(2, true));
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  // Three subscribers, less the one removed, plus the one added during delivery make 3 again.
  EXPECT_EQ(bus.GetSubscriberCount(), 3);
}

TEST(ZILKEventBus, ScopedSubscriptionEndsWithItsScope) {
  ZILKEventBus& bus = ZILKEventBus::GetEventBus();
  // The bus is shared by the whole process and may already have subscribers, so the counts are
  // compared relative to this one.
  const int before = bus.GetSubscriberCount();
  {
    ZILKEventSubscription subscription(bus, [](const ZILKEvent&) {});
    EXPECT_EQ(bus.GetSubscriberCount(), before + 1);
  }
  EXPECT_EQ(bus.GetSubscriberCount(), before);
}

// Records every event fired on the process-wide bus during a test.
class FiredEvents : public ::testing::Test {
 protected:
  // Events are often temporaries that end with the Fire call, so the handler stores copies of
  // their text and result instead of references to them.
  FiredEvents()
      : subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& e) {
          names_.push_back(e.GetName());
          descriptions_.push_back(Describe(e));
          // Events of other types leave the last recorded result as it was.
          if (auto* end = dynamic_cast<const ZILKEndTaskEvent*>(&e))
            lastEndResult_ = end->GetResult();
        }) {}
  std::vector<std::string> names_;
  std::vector<std::string> descriptions_;
  ZILPResult lastEndResult_;
  // Must stay the last member. It is then constructed after the lists its handler fills and
  // destroyed before them, so no event reaches a list that does not exist.
  ZILKEventSubscription subscription_;
};

TEST_F(FiredEvents, TaskEventsComeInPairs) {
  ZILKEventBus::Fire(ZILKStartTaskEvent("StitchStart", "Stitch", 50));
  ZILKEventBus::Fire(ZILKEndTaskEvent(zilk_result::kSuccess, "StitchEnd", "Stitch", 50, false));
  ASSERT_EQ(names_.size(), 2u);
  EXPECT_EQ(names_[0], "ZILKStartTaskEvent");
  EXPECT_EQ(descriptions_[0], "start StitchStart (Stitch, level 50)");
  EXPECT_EQ(names_[1], "ZILKEndTaskEvent");
  EXPECT_TRUE(lastEndResult_.IsSuccess());
  // This event is built but not fired. It must report the start kind and also be recognised as its
  // base type.
  const ZILKStartConversionTaskEvent conversion;
  EXPECT_EQ(conversion.GetKind(), ZILKTaskEvent::Kind::kStart);
  EXPECT_TRUE(conversion.IsKindOf<ZILKStartTaskEvent>());
}

TEST_F(FiredEvents, TextEventsAreFormatted) {
  ZILKMessageEvent::Fire("No. of geometries replaced = %d", 3);
  ZILKWarningEvent::Fire("Invalid character in Name attribute, changed from %s to %s", "a/b",
                         "a_b");
  // Text given as a ZILKString is not treated as a format, so its percent sign comes through
  // unchanged.
  ZILKWarningEvent::Fire(ZILKString(L"100% plain"));
  ASSERT_EQ(descriptions_.size(), 3u);
  EXPECT_EQ(names_[0], "ZILKMessageEvent");
  EXPECT_EQ(descriptions_[0], "No. of geometries replaced = 3");
  EXPECT_EQ(names_[1], "ZILKWarningEvent");
  EXPECT_EQ(descriptions_[1], "Invalid character in Name attribute, changed from a/b to a_b");
  EXPECT_EQ(descriptions_[2], "100% plain");
}

TEST_F(FiredEvents, ErrorEventAnswersItsCode) {
  // Firing an error returns its code as a result, so a caller can report and return in one
  // statement.
  const ZILPResult r = ZILKErrorEvent::Fire(ZILKError(
      zilk_result::kFailure, "xgeneric_representation.m/src/ZILKGenericTrimCreator", 373));
  EXPECT_EQ(r.Code(), zilk_result::kFailure);
  ASSERT_EQ(names_.size(), 1u);
  EXPECT_EQ(descriptions_[0],
            "error 16777217 at xgeneric_representation.m/src/ZILKGenericTrimCreator:373");
}

TEST_F(FiredEvents, TranslationProgressEvents) {
  // The same stage object is fired twice; SetFinished changes the wording of the second
  // description but not its name or numbers.
  ZILKStartConversionStageEvent stage("TrimFace", 4, 0.6, true);
  stage.Fire();
  ZILKStartTranslateEntityEvent::Fire("TrimFace", "BRep", 1);
  ZILKStartTranslateRepairEvent::Fire("Sewing", "BRep", 1);
  // The total comes first and the converted number second, so 5, 4 reads as "4 of 5".
  ZILKConversionSummaryEvent::Fire(5, 4, "XGeneric");
  stage.SetFinished();
  stage.Fire();
  ZILKStartTranslationTaskEvent::Fire("UNKNOWN", "GENERIC", true, nullptr, ZILKString(),
                                      ZILKString());
  ZILKEndTranslationTaskEvent::Fire(zilk_result::kSuccess, true);
  // Seven texts for seven Fire calls, in firing order, which also shows that none was lost or
  // delivered twice.
  const std::vector<std::string> expected = {"stage TrimFace (4, 0.6)",
                                             "translate TrimFace 1 (BRep)",
                                             "repair Sewing 1 (BRep)",
                                             "XGeneric: 4 of 5 bodies converted",
                                             "stage finished TrimFace (4, 0.6)",
                                             "start TranslationStart (Translation, level 0)",
                                             "end TranslationEnd (Translation, level 0, result 0)"};
  EXPECT_EQ(descriptions_, expected);
}

}  // namespace
