// The plain entry points through which the translation framework drives the connector.
#pragma once

#include "xgeneric/xgeneric_export.h"

class ZILKDocument;

// The kind of value a user option of the connector takes (XGenericUserOptionKind).
enum XGenericOptionKind : int {
  kXGenericOptionUnknown = 0,  // no option of the connector goes by the name
  kXGenericOptionBool = 1,     // true or false (a whole number as a flag: 0 is off)
  kXGenericOptionInteger = 2,  // a whole number
  kXGenericOptionNumber = 3,   // a number, whole or not
  kXGenericOptionAny = 4,      // any value: the option is kept as given
};

extern "C" {
// Always 1: the connector is there.
XGENERIC_API int ConnectorAvailable();
// Starts the geometry engine and the kernel session, and registers the document kind "GENERIC"
// with the framework's document factory (unless the host registered one); always 0.
XGENERIC_API int ConnectorStartup();
// Stops the kernel session (the last stop ends it and takes back the kind it registered) and the
// geometry engine; always 0.
XGENERIC_API int ConnectorShutdown();
// A new document to be read (source) or written (target), owned by the caller. 0, or 0x1000002
// when the document could not be made. The first document of a translation makes the
// translation's kernel partition.
XGENERIC_API int CreateSourceDocument(ZILKDocument** document);
XGENERIC_API int CreateTargetDocument(ZILKDocument** document);

// The XGenericOptionKind of the user option `name` for an import into the connector's documents
// (`import` 1) or an export out of them (0): the options the connector's importers or exporters
// read, each of the kind it reads or of the registered option it sets. Asked after
// ConnectorStartup (the registered options are there from then on).
XGENERIC_API int XGenericUserOptionKind(const char* name, int import);
}
