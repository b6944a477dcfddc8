// ZILKStartPsConversionTaskEvt: the connector's own kind of start-of-conversion task event.
#pragma once

#include "zilkbase/zilk_task_event.h"

class ZILKStartPsConversionTaskEvt : public ZILKStartConversionTaskEvent {
 public:
  ZILKStartPsConversionTaskEvt() = default;
  ZILKStartPsConversionTaskEvt(const ZILKStartPsConversionTaskEvt&) = default;
  ~ZILKStartPsConversionTaskEvt() override = default;

  // The event describes nothing beyond its kind.
  void GetFormattedDescription(ZILKOutputStream* stream) const override;

  // Sends one event on the toolkit's event bus.
  static void Fire();
};
