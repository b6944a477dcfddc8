// "ATTRIB_XGENERIC_FACEID": one integer per face.
#include "util/attributes/ps_attfaceid.h"

#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribrecord.h"
#include "util/attributes/ps_attribwrite.h"

namespace {
constexpr ZILKMILAttribDefnDef kFaceIdRecord = ps_attrib_record::Make(
    "ATTRIB_XGENERIC_FACEID", ps_attrib_record::kFace, ps_attrib_record::kOneInteger);
constexpr int kFaceIdField = 0;
}  // namespace

Ps_AttFaceID::Ps_AttFaceID() : Ps_AttribSingleton(kFaceIdRecord, Ps_AttribForm::kSilent) {}

// Does not renumber: after Set(face, 7), Set(face, 8) returns false and the face keeps 7.
bool Ps_AttFaceID::Set(int face, int id) const {
  Ps_AttribWrite write(face, def_);
  return write.Integer(kFaceIdField, id);
}

bool Ps_AttFaceID::Get(int face, int* id) const {
  // Must precede the read, which dereferences id. It tests only that an attribute is present,
  // without looking at the number in its field.
  if (id == nullptr) return Ps_AttribRead::First(face, def_) != 0;
  return Ps_AttribRead::Integer(face, def_, kFaceIdField, *id);
}
