// Sewing the document's bodies: the stitcher works on the body list itself.
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/healing/stitcher/ps_stitcher.h"

ZILPResult Ps_DocumentTag::StitchBodies() {
  Ps_Stitcher stitcher;
  return stitcher.Stitch(bodies_, true);
}
