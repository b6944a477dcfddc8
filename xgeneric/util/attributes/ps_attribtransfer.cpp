// The attribute facade: each operation forwards to its attribute singleton; texts choose the
// Unicode or the narrow attribute by the wide-character option.
#include "util/attributes/ps_attribtransfer.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "util/attributes/ps_attalias.h"
#include "util/attributes/ps_attcolor.h"
#include "util/attributes/ps_attfaceid.h"
#include "util/attributes/ps_attid.h"
#include "util/attributes/ps_attlayer.h"
#include "util/attributes/ps_attlinetype.h"
#include "util/attributes/ps_attmockupsolid.h"
#include "util/attributes/ps_attname.h"
#include "util/attributes/ps_attpick.h"
#include "util/attributes/ps_attribtransferoptions.h"
#include "util/attributes/ps_attshow.h"
#include "util/attributes/ps_attstoragepath.h"
#include "util/attributes/ps_attstring.h"
#include "util/attributes/ps_attsuppressed.h"
#include "util/attributes/ps_attthickness.h"
#include "util/attributes/ps_attunboundplane.h"
#include "util/attributes/zilkgenericattlayername.h"
#include "util/attributes/zilkgenericattmaterial.h"
#include "util/attributes/zilkgenericattpartdefinition.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

// ---- Names, identifiers, aliases and strings
// -----------------------------------------------------

bool Ps_AttribTransfer::GetAttName(int entity, ZILKString& name) {
  // A local takes the Unicode read, so name stays untouched when that read fails or gives an empty
  // text.
  ZILKString wide;
  if (ZILKGenericAttUnicodeName::Instance().Get(entity, wide) && !wide.IsEmpty()) {
    name = wide;
    return true;
  }
  char* narrow = nullptr;
  if (!Ps_AttName::Instance().Get(entity, narrow)) return false;
  // The narrow read hands over kernel memory that has to be given back here. The string is built
  // before ZILKMILMemoryRelease, since the pointer must not be read afterwards.
  name = ZILKString(narrow);
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, narrow);
  return true;
}

// The option is read anew with every write, while GetAttName asks the Unicode attribute first
// whatever the option says.
bool Ps_AttribTransfer::SetAttName(int entity, const ZILKString& name) {
  if (Ps_AttribTransferOptions::WideCharacters()) {
    return ZILKGenericAttUnicodeName::Instance().Set(entity, name);
  }
  return Ps_AttName::Instance().Set(entity, name);
}

// The order is the reverse of GetAttName: when both attributes carry a text, the narrow one wins.
// A stored empty name counts as not read, so a layer name that the transfer wrote empty comes back
// as false.
bool Ps_AttribTransfer::GetAttLayerName(int entity, ZILKString& name) {
  ZILKString read;
  if (ZILKGenericAttLayerName::Instance().Get(entity, read) && !read.IsEmpty()) {
    name = read;
    return true;
  }
  if (ZILKGenericAttLayerUnicodeName::Instance().Get(entity, read) && !read.IsEmpty()) {
    name = read;
    return true;
  }
  return false;
}

// An empty name is passed on without a test, because the transfer names a layer with nothing on
// purpose.
bool Ps_AttribTransfer::SetAttLayerName(int entity, const ZILKString& name) {
  if (Ps_AttribTransferOptions::WideCharacters()) {
    return ZILKGenericAttLayerUnicodeName::Instance().Set(entity, name);
  }
  return ZILKGenericAttLayerName::Instance().Set(entity, name);
}

bool Ps_AttribTransfer::GetAttId(int entity, ZILKString& id) {
  ZILKString narrow;
  if (Ps_AttId::Instance().Get(entity, narrow) && !narrow.IsEmpty()) {
    id = narrow;
    return true;
  }
  // The Unicode answer goes out as it is, without the test for an empty text that the narrow one
  // had to pass, and the read works directly on the caller's id.
  return Ps_AttUniCodeId::Instance().Get(entity, id);
}

// An option that is not registered or cannot be read counts as off, so the identifier then goes to
// the narrow attribute, the one GetAttId asks first.
bool Ps_AttribTransfer::SetAttId(int entity, const ZILKString& id) {
  if (Ps_AttribTransferOptions::WideCharacters())
    return Ps_AttUniCodeId::Instance().Set(entity, id);
  return Ps_AttId::Instance().Set(entity, id);
}

// The facade has a write for aliases but no read. Empty aliases are not turned away here; the
// transfer drops them before it calls.
bool Ps_AttribTransfer::SetAttAlias(int entity, const ZILKString& alias) {
  if (Ps_AttribTransferOptions::WideCharacters()) {
    return Ps_AttUnicodeAlias::Instance().Set(entity, alias);
  }
  return Ps_AttAlias::Instance().Set(entity, alias);
}

bool Ps_AttribTransfer::SetAttString(const char* definitionName, int entity,
                                     const ZILKString& text) {
  // Null has to be turned away before the string is built from it and before a singleton is asked
  // for by that name.
  if (definitionName == nullptr) return false;
  const ZILKString name(definitionName);
  if (Ps_AttribTransferOptions::WideCharacters()) {
    // Instance needs the definition's name here, unlike the other attributes of the facade; the
    // transfer, for example, passes "ATTRIB_GENERIC_NAME" to keep a product identifier.
    return Ps_AttUnicodeString::Instance(name).Set(entity, text);
  }
  return Ps_AttString::Instance(name).Set(entity, text);
}

// ---- Display, layer and entity data ------------------------------------------------------------

bool Ps_AttribTransfer::GetAttColor(int entity, double rgb[3]) {
  // The array parameter is a plain pointer to the compiler, so the 3 is not checked: the caller
  // must provide room for three doubles.
  return Ps_AttColor::Instance().Get(entity, rgb);
}
bool Ps_AttribTransfer::SetAttColor(int entity, const double rgb[3]) {
  return Ps_AttColor::Instance().Set(entity, rgb);
}
bool Ps_AttribTransfer::GetAttLayer(int entity, int& layer) {
  return Ps_AttLayer::Instance().Get(entity, layer);
}
bool Ps_AttribTransfer::SetAttLayer(int entity, int layer) {
  return Ps_AttLayer::Instance().Set(entity, layer);
}
bool Ps_AttribTransfer::GetAttPartDefinition(int entity, ZILKString& text) {
  return ZILKGenericAttPartDefinition::Instance().Get(entity, text);
}
bool Ps_AttribTransfer::SetAttPartDefinition(int entity, const ZILKString& text) {
  return ZILKGenericAttPartDefinition::Instance().Set(entity, text);
}
bool Ps_AttribTransfer::GetAttStoragePath(int entity, ZILKString& path) {
  return Ps_AttStoragePath::Instance().Get(entity, path);
}
bool Ps_AttribTransfer::SetAttStoragePath(int entity, const ZILKString& path) {
  return Ps_AttStoragePath::Instance().Set(entity, path);
}
bool Ps_AttribTransfer::GetAttMaterial(int entity, ZILKString& material) {
  return ZILKGenericAttMaterial::Instance().Get(entity, material);
}
// Empty text is passed on: the transfer writes the material even when the exporter reports an
// empty one.
bool Ps_AttribTransfer::SetAttMaterial(int entity, const ZILKString& material) {
  return ZILKGenericAttMaterial::Instance().Set(entity, material);
}
bool Ps_AttribTransfer::GetAttLineType(int entity, int& lineType) {
  return Ps_AttLineType::Instance().Get(entity, lineType);
}
// The transfer writes the same attribute from two sources, first the line font when it is not 0,
// then the line type, so their order there decides which value is written last.
bool Ps_AttribTransfer::SetAttLineType(int entity, int lineType) {
  return Ps_AttLineType::Instance().Set(entity, lineType);
}
bool Ps_AttribTransfer::GetAttPick(int entity, int& pick) {
  return Ps_AttPick::Instance().Get(entity, pick);
}
// The transfer writes 0 for an entity that cannot be picked and nothing for one that can, so a
// failed read does not mean "not pickable".
bool Ps_AttribTransfer::SetAttPick(int entity, int pick) {
  return Ps_AttPick::Instance().Set(entity, pick);
}
bool Ps_AttribTransfer::GetAttShow(int entity, int& show) {
  return Ps_AttShow::Instance().Get(entity, show);
}
// 0 marks a hidden entity. The transfer leaves shown entities without the attribute, so a caller
// of GetAttShow should take false as "no mark", not as "hidden".
bool Ps_AttribTransfer::SetAttShow(int entity, int show) {
  return Ps_AttShow::Instance().Set(entity, show);
}
bool Ps_AttribTransfer::GetAttSuppressed(int entity, int& suppressed) {
  return Ps_AttSuppressed::Instance().Get(entity, suppressed);
}
bool Ps_AttribTransfer::SetAttSuppressed(int entity, int suppressed) {
  return Ps_AttSuppressed::Instance().Set(entity, suppressed);
}
bool Ps_AttribTransfer::GetAttMockupSolid(int entity, int& mockup) {
  return Ps_AttMockupSolid::Instance().Get(entity, mockup);
}
bool Ps_AttribTransfer::SetAttMockupSolid(int entity, int mockup) {
  return Ps_AttMockupSolid::Instance().Set(entity, mockup);
}
bool Ps_AttribTransfer::GetAttThickness(int entity, int& thickness) {
  return Ps_AttThickness::Instance().Get(entity, thickness);
}
bool Ps_AttribTransfer::SetAttThickness(int entity, int thickness) {
  return Ps_AttThickness::Instance().Set(entity, thickness);
}
// The argument's type picks the overload: the reads need a variable of exactly int or double. For
// the writes, 2 goes to the int form and 2.0 to the double form.
bool Ps_AttribTransfer::GetAttThickness(int entity, double& thickness) {
  return Ps_AttThickness::Instance().Get(entity, thickness);
}
bool Ps_AttribTransfer::SetAttThickness(int entity, double thickness) {
  return Ps_AttThickness::Instance().Set(entity, thickness);
}
// The pointer is handed on unchecked because null is a valid argument: it asks whether there is an
// id without fetching it.
bool Ps_AttribTransfer::GetAttFaceId(int face, int* id) {
  return Ps_AttFaceID::Instance().Get(face, id);
}
bool Ps_AttribTransfer::SetAttFaceId(int face, int id) {
  return Ps_AttFaceID::Instance().Set(face, id);
}
// The entity goes on as given, without the step from a body to its one face that
// GetPlaneUnboundedness makes.
bool Ps_AttribTransfer::SetPlaneUnboundedness(int entity) {
  return Ps_AttUnboundPlane::Instance().Set(entity);
}

bool Ps_AttribTransfer::GetPlaneUnboundedness(int entity, bool& unbounded) {
  // A tag that names no entity is one of the others: no surprise.
  int entityClass = zilkmil::kClassNone;
  // A failed query puts the class back to none, whatever the call left in the variable, so that a
  // dead tag ends in the last branch below.
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILEntityGetClass, entity, &entityClass) != zilkmil::kResultOk)
    entityClass = zilkmil::kClassNone;
  int face = 0;
  if (entityClass == zilkmil::kClassBody) {
    // Only a body of one face stands for a plane.
    Ps_KernelArray<int> faces;
    // Both tests share one exit: a body whose faces cannot be listed and a body of, say, 0 or 6
    // faces answer false, with unbounded not written.
    if (PS_KERNEL_CALL(ZILKMILBodyGetFaces, entity, faces.count(), faces.out()) !=
            zilkmil::kResultOk ||
        faces.Count() != 1) {
      return false;
    }
    // The tag is copied out because the array ends with this block, while the flag is read after
    // it. Index 0 exists, as the count was just found to be 1.
    face = faces[0];
  } else if (entityClass == zilkmil::kClassFace) {
    face = entity;
  } else {
    // Set here because the attribute is not asked on this path; the caller gets a defined value
    // along with the false.
    unbounded = false;
    return false;
  }
  return Ps_AttUnboundPlane::Instance().Get(face, unbounded);
}

// ---- Names put together
// --------------------------------------------------------------------------

bool Ps_AttribTransfer::PrependName(int entity, const ZILKString& name) {
  // Without this test an empty name would still put a lone ';' in front of the old one.
  if (entity == 0 || name.IsEmpty()) return false;
  // The ';' stays also without an old name: readers of part names cut at it.
  const ZILKString prefix = name + ZILKString(L";");
  ZILKString existing;
  // The old name has to be read before the write replaces it. With name "Bolt" and old name "M8"
  // the entity becomes "Bolt;M8", without an old name "Bolt;". A second call with "Set" gives
  // "Set;Bolt;M8": prefixes pile up.
  const bool named = GetAttName(entity, existing);
  return SetAttName(entity, named ? prefix + existing : prefix);
}
