// ZILKDocumentUtils: what the framework knows about document kinds, such as the system name
// ("X type") by which options, import routes and post-processing tell source formats apart.
#pragma once

#include "dravo/dravo_export.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilp_result.h"

class ZILKDocument;

class DRAVO_API ZILKDocumentUtils {
 public:
  // The system name of a document, from its type: "GENERIC" is "XGeneric"; "UG", "SOLIDWORKS",
  // "CATIAV4", "CATIAV5", "STEP", "VDA", "IGES", "PROE", "ORVO" and "IDEAS" are "XUg",
  // "XSolidworks", "XCatiaV4", "XCatiaV5", "XStep", "XVda", "XIges", "XProe", "XOrvo" and
  // "XIdeas"; other kinds are those registered with RegisterXType. Null for a null document and a
  // kind nobody registered. The text lives as long as the process.
  static const char* GetXType(ZILKDocument* document);
  static const char* GetXType(const ZILKString& documentType);

  // Registers the system name of a document kind (a connector does so when it loads). A kind
  // known already keeps its name: kInvalidValue unless the same name is given again.
  [[nodiscard]] static ZILPResult RegisterXType(const ZILKString& documentType, const char* xType);
};
