// "ZILATTRIB_ASSY_CUT_FEATURE" (on assemblies) and "ZILATTRIB_ASSY_CUT_TOOL" (on bodies): one
// integer flag, 1 on a marked entity.
#include "util/attributes/zilkgenericassemblycutattrib.h"

#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribrecord.h"
#include "util/attributes/ps_attribwrite.h"

namespace {
// Keeps two independent marks, each under its own definition with its own kind of owner. Both Mark
// methods share one helper that makes an attribute holding the flag, while the queries test only
// whether an attribute is present.
constexpr ZILKMILAttribDefnDef kFeatureRecord = ps_attrib_record::Make(
    "ZILATTRIB_ASSY_CUT_FEATURE", ps_attrib_record::kAssembly, ps_attrib_record::kOneInteger);
constexpr ZILKMILAttribDefnDef kToolRecord = ps_attrib_record::Make(
    "ZILATTRIB_ASSY_CUT_TOOL", ps_attrib_record::kBody, ps_attrib_record::kOneInteger);
constexpr int kCutAttribField = 0;
constexpr int kMarked = 1;

// Asks for a new attribute on each call and does not look for an earlier mark. A false result
// therefore means that this call made no mark, not that the entity is unmarked.
bool MarkWith(int entity, int def) {
  Ps_AttribWrite write(entity, def);
  return write.Integer(kCutAttribField, kMarked);
}
}  // namespace

ZILKGenericAssemblyCutFeatureAttrib::ZILKGenericAssemblyCutFeatureAttrib()
    : Ps_AttribSingleton(kFeatureRecord, Ps_AttribForm::kSilent) {}

bool ZILKGenericAssemblyCutFeatureAttrib::Mark(const int& entity) const {
  return MarkWith(entity, def_);
}

bool ZILKGenericAssemblyCutFeatureAttrib::IsAssemblyCutFeature(const int& entity) const {
  // First answers 0 when the entity has no such attribute. The integer is not read, so an
  // attribute with a value other than 1 would count as a mark too.
  return Ps_AttribRead::First(entity, def_) != 0;
}

ZILKGenericAssemblyCutToolAttrib::ZILKGenericAssemblyCutToolAttrib()
    : Ps_AttribSingleton(kToolRecord, Ps_AttribForm::kSilent) {}

bool ZILKGenericAssemblyCutToolAttrib::Mark(const int& entity) const {
  return MarkWith(entity, def_);
}

bool ZILKGenericAssemblyCutToolAttrib::IsAssemblyCutTool(const int& entity) const {
  return Ps_AttribRead::First(entity, def_) != 0;
}
