// ZILKEndTranslateEntityEvent: the event, and the links it declares on the running importer.
#include "dravo/zilk_end_translate_entity_event.h"

#include "dravo/zilk_import_representation.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_stream_formatter.h"

namespace {
// One caller at a time (the framework runs no threads of its own): a plain pointer is enough.
ZILKImportRepresentation* gReceiver = nullptr;

bool AnyValid(const ZILKIdentifiers& targets) {
  for (int i = 0; i < targets.Count(); ++i) {
    if (targets.At(i).IsValid()) return true;
  }
  return false;
}
}  // namespace

void ZILKEndTranslateEntityEvent::GetFormattedDescription(ZILKOutputStream* stream) const {
  ZILKStreamFormatter out(stream);
  out << "translated " << source_.GetClassName() << " into " << targets_.Count()
      << " entities (result " << static_cast<int>(result_.Code()) << ")";
}

bool ZILKEndTranslateEntityEvent::Fire(ZILPResult result, const ZILKIdentifier& source,
                                       const ZILKIdentifier& target) {
  ZILKIdentifiers targets;
  targets.Add(target);
  return Fire(result, source, targets);
}

bool ZILKEndTranslateEntityEvent::Fire(ZILPResult result, const ZILKIdentifier& source,
                                       const ZILKIdentifiers& targets) {
  ZILKEventBus::Fire(ZILKEndTranslateEntityEvent(result, source, targets));
  if (result.IsFailure() || !AnyValid(targets)) return false;
  // An invalid source cannot be asked about afterwards; the importer refuses it and the made
  // entity is a translated one all the same.
  if (gReceiver != nullptr) (void)gReceiver->DeclareLinks(source, targets);
  return true;
}

ZILKEndTranslateEntityEvent::Receiver::Receiver(ZILKImportRepresentation* importer)
    : previous_(gReceiver) {
  gReceiver = importer;
}

ZILKEndTranslateEntityEvent::Receiver::~Receiver() {
  gReceiver = previous_;
}

ZILKImportRepresentation* ZILKEndTranslateEntityEvent::GetReceiver() {
  return gReceiver;
}
