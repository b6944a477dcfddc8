// The connector's start-of-conversion event on the toolkit's event bus.
#include "admin/zilkstartpsconversiontaskevt.h"

#include <gtest/gtest.h>

#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_output_stream.h"

namespace {

// The handler counts only events whose dynamic type is the start event, since the bus may carry
// others.
TEST(ConversionTaskEvent, OneEventPerFireDescribingNothing) {
  int received = 0;
  ZILKStringOutputStream stream;
  ZILKEventSubscription subscription(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
    const auto* start = dynamic_cast<const ZILKStartPsConversionTaskEvt*>(&event);
    if (start == nullptr) return;
    ++received;
    EXPECT_EQ(start->GetKind(), ZILKTaskEvent::Kind::kStart);
    start->GetFormattedDescription(&stream);
  });
  ZILKStartPsConversionTaskEvt::Fire();
  ZILKStartPsConversionTaskEvt::Fire();
  // Read straight after the two calls, so delivery has to finish inside Fire.
  EXPECT_EQ(received, 2);
  // Both events wrote to this one stream, so neither added text.
  EXPECT_TRUE(stream.GetText().empty());
}

}  // namespace
