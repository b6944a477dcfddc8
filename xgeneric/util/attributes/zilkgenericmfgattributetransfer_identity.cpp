// The members of the public transfer interface that reach the identity attributes: names,
// group type, recorded tag and the markers of an assembly cut.
#include "util/attributes/ps_attgrouptype.h"
#include "util/attributes/ps_attname.h"
#include "util/attributes/ps_attpstag.h"
#include "util/attributes/ps_widetexthandout.h"
#include "util/attributes/zilkgenericassemblycutattrib.h"
#include "xgeneric/zilkgenericmfgattributetransfer.h"

// The attribute is read into a ZILKString inside the lambda, and the caller receives a raw pointer
// of the type ReleaseMemory takes.
bool ZILKGenericMfgAttributeTransfer::GetAttLabel(int entity, wchar_t*& text) {
  return Ps_HandOutWideText(text, [entity](ZILKString& read) {
    return ZILKGenericAttUnicodeName::Instance().Get(entity, read);
  });
}

bool ZILKGenericMfgAttributeTransfer::SetAttLabel(int entity, const wchar_t* text) {
  return ZILKGenericAttUnicodeName::Instance().Set(entity, ZILKString(text));
}

bool ZILKGenericMfgAttributeTransfer::GetAttName(int entity, char*& name) {
  // Cleared before the read, so a failed read cannot leave the caller with an old pointer. This is
  // narrow text, which ReleaseMemory does not accept.
  name = nullptr;
  return Ps_AttName::Instance().Get(entity, name);
}

// Unlike the name above, type is not preset here, so callers should rely on it only when the
// result is true.
bool ZILKGenericMfgAttributeTransfer::GetAttGroupType(int entity, int& type) {
  return Ps_AttGroupType::Instance().Get(entity, type);
}

bool ZILKGenericMfgAttributeTransfer::SetAttGroupType(int entity, int type) {
  return Ps_AttGroupType::Instance().Set(entity, type);
}

bool ZILKGenericMfgAttributeTransfer::GetAttTag(int entity, int& tag) {
  return Ps_AttPsTag::Instance().Get(entity, tag);
}

bool ZILKGenericMfgAttributeTransfer::SetAttTag(int entity, int tag) {
  return Ps_AttPsTag::Instance().Set(entity, tag);
}

// The bool is the answer itself, not a success flag beside an output value.
bool ZILKGenericMfgAttributeTransfer::IsAssemblyCutFeature(int entity) {
  return ZILKGenericAssemblyCutFeatureAttrib::Instance().IsAssemblyCutFeature(entity);
}

// Tools are asked of a different singleton than features, so neither answer implies the other.
bool ZILKGenericMfgAttributeTransfer::IsAssemblyCutTool(int entity) {
  return ZILKGenericAssemblyCutToolAttrib::Instance().IsAssemblyCutTool(entity);
}
