// The sewing driver.
#include "tplgy/ps_stitcher.h"

Ps_Stitcher::Ps_Stitcher() = default;

// Answers kSewingFailed and leaves the list as it was, so the caller still holds the bodies it
// passed in, unsewn.
ZILPResult Ps_Stitcher::Stitch(BodyList&, bool) {
  return kSewingFailed;
}
void Ps_Stitcher::TolerancesFromFaceAreas(BodyList&) {}
ZILPResult Ps_Stitcher::RestoreTolerances() {
  return zilk_result::kSuccess;
}
ZILPResult Ps_Stitcher::SewWithRollback(BodyList&, bool&, bool&) {
  return kSewingFailed;
}
ZILPResult Ps_Stitcher::SewStepped(BodyList&, bool&, bool&) {
  return kSewingFailed;
}
