// Each face's parameter box measured once on its body's shape and kept in the store.
#include "bridge/body_bridge.h"
#include "occt/geometry.h"

namespace zilkmil::bridge {

void KeepFaceSpans(store::Store& store, int body) {
  record::BodyData data;
  if (ReadBody(store, body, data) != kResultOk) return;
  const std::shared_ptr<const occt::BuiltBody> built = occt::BuildBody(data);
  for (const record::FaceData& face : data.faces) {
    occt::FaceSpan span;
    if (occt::FaceParameterSpan(*built, face.tag, span) != record::Status::kOk) continue;
    const double box[4] = {span.u_low, span.v_low, span.u_high, span.v_high};
    store.KeepFaceSpan(face.tag, box);
  }
}

}  // namespace zilkmil::bridge
