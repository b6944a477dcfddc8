// Sewing the document's bodies: the stitcher works on the body list itself.
#include "tplgy/ps_documenttag.h"
#include "tplgy/ps_stitcher.h"

ZILPResult Ps_DocumentTag::StitchBodies() {
  Ps_Stitcher stitcher;
  return stitcher.Stitch(bodies_, true);
}
