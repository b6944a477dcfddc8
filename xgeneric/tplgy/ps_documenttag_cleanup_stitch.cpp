// Sewing the document's bodies. The connector has no stitcher yet, so the request is refused
// rather than answered as done; the body list is left as it is.
#include "tplgy/ps_documenttag.h"

ZILPResult Ps_DocumentTag::StitchBodies() {
  return zilk_result::kNotImplemented;
}
