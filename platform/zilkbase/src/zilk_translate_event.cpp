// Translation progress events: descriptions and the firing helpers.
#include "zilkbase/zilk_translate_event.h"

#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_stream_formatter.h"

// Describes the steps of a translation as short lines of text and sends them through the event
// bus. Most Fire helpers build a temporary event from their arguments, so it is gone once they
// return. The stage event instead fires itself. Descriptions write through a formatter made for
// the one call.
void ZILKStartConversionStageEvent::GetFormattedDescription(ZILKOutputStream* stream) const {
  ZILKStreamFormatter out(stream);
  // Both prefixes end in a blank, so the stage name can follow directly.
  out << (finished_ ? "stage finished " : "stage ") << stageName_ << " (" << count_ << ", "
      << weight_ << ")";
}

void ZILKStartConversionStageEvent::Fire() const {
  // Sends the caller's own object, which can be kept and fired again.
  ZILKEventBus::Fire(*this);
}

void ZILKStartTranslateEntityEvent::Fire(const ZILKString& kind, const ZILKString& representation,
                                         int index) {
  ZILKEventBus::Fire(ZILKStartTranslateEntityEvent(kind, representation, index));
}

void ZILKStartTranslateEntityEvent::GetFormattedDescription(ZILKOutputStream* stream) const {
  ZILKStreamFormatter out(stream);
  // The index comes before the representation, unlike in Fire: kind "K", representation "R" and
  // index 3 read "translate K 3 (R)".
  out << "translate " << kind_ << " " << index_ << " (" << representation_ << ")";
}

void ZILKStartTranslateRepairEvent::Fire(const ZILKString& stage, const ZILKString& representation,
                                         int index) {
  ZILKEventBus::Fire(ZILKStartTranslateRepairEvent(stage, representation, index));
}

void ZILKStartTranslateRepairEvent::GetFormattedDescription(ZILKOutputStream* stream) const {
  ZILKStreamFormatter out(stream);
  out << "repair " << stage_ << " " << index_ << " (" << representation_ << ")";
}

void ZILKProgressStatusEvent::Fire(int status, bool flag) {
  ZILKEventBus::Fire(ZILKProgressStatusEvent(status, flag));
}

void ZILKConversionSummaryEvent::Fire(int total, int valid, const ZILKString& name) {
  ZILKEventBus::Fire(ZILKConversionSummaryEvent(total, valid, name));
}

void ZILKConversionSummaryEvent::GetFormattedDescription(ZILKOutputStream* stream) const {
  ZILKStreamFormatter out(stream);
  // The valid count is printed before the total, the reverse of Fire's parameters: 3 valid of 5
  // reads "3 of 5 bodies converted".
  out << name_ << ": " << valid_ << " of " << total_ << " bodies converted";
}
