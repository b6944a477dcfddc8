// ZILKDocumentFactory: makes documents of a kind by type name, for translations that need new
// documents (a part of an assembly translated on its own, a target made in memory).
#pragma once

#include "dravo/dravo_export.h"
#include "dravo/zilk_document.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilp_result.h"

class DRAVO_API ZILKDocumentFactory {
 public:
  // Makes a new document with the given roles; the document is handed out in `document`.
  using Creator = ZILPResult (*)(bool source, bool target, ZILKDocument*& document);

  // The factory of the process, into which connectors register their document kinds.
  static ZILKDocumentFactory& GetInstance();

  // Registers the creator of a kind; kNullArgument for an empty type or a null creator,
  // kInvalidValue for a kind registered already with another creator.
  [[nodiscard]] ZILPResult Register(const ZILKString& type, Creator creator);
  [[nodiscard]] ZILPResult Unregister(const ZILKString& type);
  bool IsRegistered(const ZILKString& type) const;

  // A new document of the kind in `document`; the handle is emptied first and stays empty on
  // every failure: kNotFound for a kind nobody registered, the creator's own failure, kFailure
  // for a creator that made nothing.
  [[nodiscard]] ZILPResult CreateDocument(const ZILKString& type, bool source, bool target,
                                          ZILKDocumentHandle& document) const;
};
