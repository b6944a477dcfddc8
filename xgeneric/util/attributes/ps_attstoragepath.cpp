// The storage path of an assembly component.
#include "util/attributes/ps_attstoragepath.h"

#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribrecord.h"
#include "util/attributes/ps_atttext.h"

namespace {
// Stores a path as UTF-16 in field 0 of a newly made attribute and reads it back from the same
// field, through the shared text helpers.
const ZILKMILAttribDefnDef kStoragePathRecord = ps_attrib_record::Make(
    "UnicodeStoragePath", ps_attrib_record::kString, ps_attrib_record::kUnicodeText);
}  // namespace

Ps_AttStoragePath::Ps_AttStoragePath()
    : Ps_AttribSingleton(kStoragePathRecord, Ps_AttribForm::kAsserting) {}

bool Ps_AttStoragePath::Set(int entity, const ZILKString& path) {
  // Paths can be long: the fixed buffer would refuse one of 1024 UTF-16 units or more.
  return Ps_WriteUnicodeText(entity, def_, path, Ps_UnicodeBuffer::kSized);
}

bool Ps_AttStoragePath::Get(int entity, ZILKString& path) const {
  return Ps_AttribRead::Unicode(entity, def_, ps_atttext::kTextField, path);
}
