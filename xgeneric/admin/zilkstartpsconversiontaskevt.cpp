// Firing the connector's start-of-conversion event.
#include "admin/zilkstartpsconversiontaskevt.h"

#include "zilkbase/zilk_event_bus.h"

// Fire builds a local event and hands it to the shared bus, so the event dies when Fire returns.
void ZILKStartPsConversionTaskEvt::GetFormattedDescription(ZILKOutputStream* /*stream*/) const {}

void ZILKStartPsConversionTaskEvt::Fire() {
  const ZILKStartPsConversionTaskEvt event;
  ZILKEventBus::GetEventBus().Send(event);
}
