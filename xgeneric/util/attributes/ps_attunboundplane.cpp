// "ATTRIB_XGENERIC_UNBOUNDED_PLANE": one integer flag per face.
#include "util/attributes/ps_attunboundplane.h"

#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribrecord.h"
#include "util/attributes/ps_attribwrite.h"

namespace {
// Flags a face with the integer 1 and reads the flag back. Get keeps two answers apart: its result
// tells whether a flag was read, its output whether that flag was 1.
constexpr ZILKMILAttribDefnDef kUnboundPlaneRecord = ps_attrib_record::Make(
    "ATTRIB_XGENERIC_UNBOUNDED_PLANE", ps_attrib_record::kFace, ps_attrib_record::kOneInteger);
constexpr int kUnboundPlaneField = 0;
constexpr int kUnbounded = 1;
}  // namespace

Ps_AttUnboundPlane::Ps_AttUnboundPlane()
    : Ps_SessionAttribSingleton(kUnboundPlaneRecord, Ps_AttribForm::kSilent) {}

bool Ps_AttUnboundPlane::Set(int face) const {
  Ps_AttribWrite write(face, def_);
  return write.Integer(kUnboundPlaneField, kUnbounded);
}

bool Ps_AttUnboundPlane::Get(int face, bool& unbounded) const {
  int flag = kUnbounded;
  if (!Ps_AttribRead::Integer(face, def_, kUnboundPlaneField, flag)) return false;
  // A stored 0 returns true but leaves the output alone, so a caller that preset false sees false
  // and one that preset true sees true.
  if (flag == kUnbounded) unbounded = true;
  return true;
}
