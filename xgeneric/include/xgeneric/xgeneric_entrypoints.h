// The plain entry points through which the translation framework drives the connector.
#pragma once

#include "xgeneric/xgeneric_export.h"

class ZILKDocument;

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
}
