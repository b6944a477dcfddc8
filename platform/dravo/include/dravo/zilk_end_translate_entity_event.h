// ZILKEndTranslateEntityEvent: one source entity translated, with what was made of it. Besides
// going on the event bus, the event tells the importer that is running which entities came from
// the source entity (ZILKImportRepresentation::DeclareLinks), so that GetEntitiesCreatedFrom
// answers them after the import.
#pragma once

#include "dravo/dravo_export.h"
#include "dravo/zilk_identifier.h"
#include "zilkbase/zilk_event.h"
#include "zilkbase/zilp_result.h"

class ZILKImportRepresentation;

class DRAVO_API ZILKEndTranslateEntityEvent : public ZILKEvent {
 public:
  ZILKEndTranslateEntityEvent(ZILPResult result, const ZILKIdentifier& source,
                              const ZILKIdentifiers& targets)
      : result_(result), source_(source), targets_(targets) {}

  const char* GetName() const override { return "ZILKEndTranslateEntityEvent"; }
  ZILPResult GetResult() const { return result_; }
  const ZILKIdentifier& GetSource() const { return source_; }
  const ZILKIdentifiers& GetTargets() const { return targets_; }
  void GetFormattedDescription(ZILKOutputStream* stream) const override;

  // Sends the event on the process-wide bus. When the result is a success, the valid targets are
  // declared as made from the source on the receiving importer (see Receiver), if there is one.
  // Answers true when the result is a success and at least one target is valid: the caller may
  // then mark the made entity as translated (its own tag recorded on it). A failure, or targets
  // that name nothing, answer false and declare nothing.
  static bool Fire(ZILPResult result, const ZILKIdentifier& source, const ZILKIdentifier& target);
  static bool Fire(ZILPResult result, const ZILKIdentifier& source, const ZILKIdentifiers& targets);

  // Makes an importer the receiver of the links for the length of a scope (its import). Scopes
  // nest: the innermost receives, so that a nested translation's entities are declared on its
  // own importer, not on the one that started it.
  class DRAVO_API Receiver {
   public:
    explicit Receiver(ZILKImportRepresentation* importer);
    ~Receiver();
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

   private:
    ZILKImportRepresentation* previous_;
  };
  // The importer that receives links now; null outside every Receiver scope.
  static ZILKImportRepresentation* GetReceiver();

 private:
  ZILPResult result_;
  ZILKIdentifier source_;
  ZILKIdentifiers targets_;
};
