// Shows what the system can do so far: each layer that exists reports what it made.
#include <cstdio>
#include <vector>

#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_hashmap.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_options.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilp_result.h"

int main() {
  ZILPResult result;

  // Toolkit base library: a keyed table that grows, options, and an event reaching a listener.
  ZILKHashMap<int, int> tags;
  for (int tag = 1; tag <= 26; ++tag) tags.Add(tag, tag * 10);
  ZILKOptions options;
  result &= options.AddOption(ZILKOptionName::XGeneric_MaxSewTol, 0.01);
  ZILKOption* option = nullptr;
  double maxSewTol = 0.0;
  result &= options.GetOption(ZILKOptionName::XGeneric_MaxSewTol, option);
  if (option != nullptr) result &= option->GetValue(maxSewTol);

  int warnings = 0;
  ZILKEventSubscription listener(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
    if (event.IsKindOf<ZILKWarningEvent>()) ++warnings;
  });
  ZILKWarningEvent::Fire("%s", "demo warning");

  const ZILKString name(L"Part \u00E9");
  std::vector<char> utf8(name.getConvertToMultiByteSize());
  result &= name.convertToMultiByte(utf8.data(), utf8.size());

  std::printf(
      "xgeneric demo: toolkit base library: %d tags in %d buckets, MaxSewTol %g, "
      "%d warning event(s), name \"%s\"; result %#x\n",
      tags.Count(), tags.BucketCount(), maxSewTol, warnings, utf8.data(), result.Code());
  return result.IsSuccess() ? 0 : 1;
}
