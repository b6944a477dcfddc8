// .brep files into the store, through the bridge.
#include "api/api_support.h"
#include "bridge/body_bridge.h"
#include "occt/conversion.h"
#include "zilkmil/zilkmil_brep.h"

namespace zilkmil {

ZILKMILResult ImportBrepFile(const char* path, int* body) {
  ZILKMIL_SESSION(s);
  if (!path || !body) return kResultBadArgument;
  try {
    record::BodyResult read;
    if (occt::LoadBrepFile(path, read.body) != record::Status::kOk) return kResultFailure;
    bridge::WrittenBody written;
    if (ZILKMILResult r = bridge::WriteBody(s->store, read, {}, &written)) return r;
    // Measured once here, so that span questions on the new body build nothing.
    bridge::KeepFaceSpans(s->store, written.body);
    *body = written.body;
    return kResultOk;
  } catch (...) {
    core::NoteFailure();
    return kResultInternalError;
  }
}

}  // namespace zilkmil
