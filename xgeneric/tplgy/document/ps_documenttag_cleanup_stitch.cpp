// Sewing the document's bodies: the stitcher, reached through the healing seam, works on the body
// list itself.
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/healing/ps_healingseam.h"

ZILPResult Ps_DocumentTag::StitchBodies() {
  return Ps_HealingSeam::StitchBodies(bodies_, true);
}
