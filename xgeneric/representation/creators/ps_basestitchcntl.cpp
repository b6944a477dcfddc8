// The stitch control: its cocoon and the sewing of the bodies collected in it.
#include "representation/creators/ps_basestitchcntl.h"

#include "ProtectedInterfaces/ps_arraycopy.h"
#include "ProtectedInterfaces/ps_cocoontag.h"
#include "tplgy/healing/ps_healingseam.h"

Ps_BaseStitchCntl::Ps_BaseStitchCntl(Ps_CocoonTag* bodies, Gk_ImportContext* context,
                                     ZILKBRepExporter* exporter)
    : context_(context), exporter_(exporter) {
  if (bodies == nullptr) return;
  cocoon_ = Ps_CocoonTagHandle(new Ps_CocoonTag());
  for (Ps_BodyTag* body : bodies->FetchBodies()) {
    if (body != nullptr) cocoon_->AddBody(body);
  }
}

bool Ps_BaseStitchCntl::RegisterCallback(Ps_CallbackSupport* callback) {
  callback_ = callback;
  return true;
}

ZILPResult Ps_BaseStitchCntl::Stitch() {
  if (!cocoon_.IsValid()) return zilk_result::kNullArgument;
  // A list of its own: the stitcher rewrites it in place.
  Ps_Stitcher::BodyList bodies = Ps_CopyArray(cocoon_->FetchBodies());
  Ps_Stitcher stitcher;
  const ZILPResult result = stitcher.Stitch(bodies, true);
  // The stitcher's list names the bodies that exist after the sewing, on success and on failure:
  // sewing in place may have sewn the sheets into a body it then judged faulty, and the sheets
  // listed before are gone into it. Keeping the old list would lose their faces.
  cocoon_->SetBodies(Ps_CopyArray(bodies));
  return result;
}
