// The connector's own document behind a document of the framework, as the public post-processing
// receives it: outside callers hold the framework's documents, never the connector's class.
#pragma once

#include "dravo/zilk_document.h"
#include "tplgy/document/ps_documenttag.h"

// The generic document the framework document is; null for a null document and for a document of
// another connector, which the post-processing refuses.
inline Ps_DocumentTag* Ps_GenericDocumentOf(ZILKDocument* given) {
  return dynamic_cast<Ps_DocumentTag*>(given);
}
