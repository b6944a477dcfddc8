// ZILKEvent: the root of everything sent on the event bus.
#pragma once

#include "zilkbase/zilk_object.h"
#include "zilkbase/zilk_output_stream.h"
#include "zilkbase/zilkbase_export.h"

class ZILKBASE_API ZILKEvent : public ZILKObject {
 public:
  const char* GetName() const override { return "ZILKEvent"; }
  // Writes a one-line description of the event to the stream (nothing for a null stream).
  virtual void GetFormattedDescription(ZILKOutputStream* stream) const { (void)stream; }
};
