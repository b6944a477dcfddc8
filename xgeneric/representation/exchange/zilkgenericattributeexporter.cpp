// ZILKGenericAttributeExporter: answers from the kernel attributes and the layer store.
#include "representation/exchange/zilkgenericattributeexporter.h"

#include <cstdint>
#include <cstring>

#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/attributes/ps_attcolor.h"
#include "util/attributes/ps_attfaceid.h"
#include "util/attributes/ps_attgs.h"
#include "util/attributes/ps_attlayer.h"
#include "util/attributes/ps_attlinetype.h"
#include "util/attributes/ps_attpick.h"
#include "util/attributes/ps_attpointer.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/attributes/ps_attshow.h"
#include "util/attributes/ps_attsuppressed.h"
#include "util/attributes/ps_attthickness.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericlayer.h"

namespace kr = zilk_result;

namespace {

// The class names of the geometry objects the B-rep exporter names: their entity value is a
// persistent id or an object address, never a kernel tag, so they must not be read as one.
bool NamesGeometry(const ZILKIdentifier& entity) {
  // The names are matched whole and case-sensitively, so a geometry class missing from this list
  // would have its entity value read as a kernel tag.
  static const char* const kGeometryClasses[] = {"Gk_Surface3", "ZILKCurve3D", "ZILKCurve2D",
                                                 "ZILKPoint3D"};
  for (const char* name : kGeometryClasses) {
    if (std::strcmp(entity.GetClassName(), name) == 0) return true;
  }
  return false;
}

// The kernel tag of the entity: the low 32 bits of its entity value; 0 (no entity) for geometry.
int TagOf(const ZILKIdentifier& entity) {
  // Tag 0 lets the getters below pass geometry straight to the attribute lookups without a check
  // of their own.
  if (NamesGeometry(entity)) return 0;
  // The step through uint32_t drops the upper half before the value becomes signed: an entity
  // value of 0x100000007 gives tag 7.
  return static_cast<int>(static_cast<uint32_t>(entity.GetEntityValue()));
}

// The older display attributes are read only while the connector is asked to translate them.
bool ReadsOldAttributes() {
  return Ps_OptionIsOn(Ps_OptionDoc::TranslateOldOrvoGenericAttributes);
}

// Only addresses are compared and the argument is not dereferenced, so a pointer whose layer may
// already be gone can be passed in. The search is linear over the store, and an empty store
// answers false.
bool IsInLayerStore(const ZILKGenericLayer* layer) {
  const int count = Ps_DocumentTag::GetNumberOfLayers();
  for (int i = 0; i < count; ++i) {
    if (Ps_DocumentTag::GetLayerAt(i) == layer) return true;
  }
  return false;
}

// The layer's name into name; the copy the layer hands out is released here. kNullArgument when
// the layer gives no copy.
ZILPResult CopyLayerName(const ZILKGenericLayer& layer, ZILKString& name) {
  // Starts as null so that the test below can tell whether a copy was handed out, whatever the
  // result says.
  wchar_t* copy = nullptr;
  const ZILPResult result = layer.GetLayerName(copy);
  // A success without a copy becomes kNullArgument, while a failure without a copy keeps its own
  // code.
  if (copy == nullptr) return result.IsSuccess() ? ZILPResult(kr::kNullArgument) : result;
  if (result.IsSuccess()) name = ZILKString(copy);
  // Reached on failure as well, so a copy handed out together with an error is still released;
  // name is then left as the caller had it.
  delete[] copy;
  return result;
}

// Reads the four components as floats and widens them into the caller's doubles. The caller's
// array is written only on success and must hold four values; it is not tested for null here, so
// both callers do that first.
ZILPResult CopyLayerColor(const ZILKGenericLayer& layer, double* rgba) {
  float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  const ZILPResult result = layer.GetLayerColorRGBA(colour);
  if (result.IsSuccess()) {
    for (int i = 0; i < 4; ++i) rgba[i] = static_cast<double>(colour[i]);
  }
  return result;
}

}  // namespace

ZILKGenericAttributeExporter::~ZILKGenericAttributeExporter() = default;

// The attribute supplies three components, so the fourth is set to 0.0. All four are written even
// when no colour is found, which means the result code, not the array, tells a black entity from
// one without a colour.
ZILPResult ZILKGenericAttributeExporter::GetColor(const ZILKIdentifier& entity, double* rgba) {
  if (rgba == nullptr) return kr::kNullArgument;
  double rgb[3] = {0.0, 0.0, 0.0};
  const bool found = Ps_AttColor::Instance().Get(TagOf(entity), rgb);
  for (int i = 0; i < 3; ++i) rgba[i] = rgb[i];
  rgba[3] = 0.0;
  return found ? kr::kSuccess : kr::kNullArgument;
}

// Tries three sources in order: the layer object the entity points to, the layer number attribute,
// then the older attribute if its option is on. The layer is preset to -1 for an entity that has
// none.
ZILPResult ZILKGenericAttributeExporter::GetLayer(const ZILKIdentifier& entity, int& layer) {
  layer = -1;
  ZILKGenericLayer* object = nullptr;
  // Once a live layer object is found its answer is final: a failure to give its id is returned as
  // it is, and the number attributes are not asked.
  if (GetLayer(entity, object).IsSuccess()) return object->GetLayerId(layer);
  const int tag = TagOf(entity);
  if (Ps_AttLayer::Instance().Get(tag, layer)) return kr::kSuccess;
  if (ReadsOldAttributes() && Ps_AttGSLayer::Instance().Get(tag, layer)) return kr::kSuccess;
  return kr::kNullArgument;
}

// An empty stored name counts as no name and gives kNullArgument, with name cleared beforehand.
ZILPResult ZILKGenericAttributeExporter::GetName(const ZILKIdentifier& entity, ZILKString& name) {
  name = ZILKString();
  if (!Ps_AttribTransfer::GetAttName(TagOf(entity), name) || name.IsEmpty()) {
    return kr::kNullArgument;
  }
  // A name "body;part" is answered as its part; a leading ";" is part of the name.
  const int semicolon = name.Find(L';');
  // For "body;part" the semicolon is at 4, so start is 5 and the 9 - 5 = 4 characters left are
  // "part". An index of 0 fails the test, which keeps a name such as ";part" whole.
  if (semicolon > 0) {
    const size_t start = static_cast<size_t>(semicolon) + 1;
    name = name.SubString(start, name.Length() - start);
  }
  return kr::kSuccess;
}

// The current attribute holds a double and wins over the older one, which holds an integer and is
// widened, so 3 becomes 3.0. The older one is read into its own variable, and thickness changes
// only when that read succeeds.
ZILPResult ZILKGenericAttributeExporter::GetThickness(const ZILKIdentifier& entity,
                                                      double& thickness) {
  thickness = -1.0;
  const int tag = TagOf(entity);
  if (Ps_AttThickness::Instance().Get(tag, thickness)) return kr::kSuccess;
  if (!ReadsOldAttributes()) return kr::kNullArgument;
  int old = -1;
  if (!Ps_AttGSThickness::Instance().Get(tag, old)) return kr::kNullArgument;
  thickness = static_cast<double>(old);
  return kr::kSuccess;
}

// Succeeds even without an attribute, since an unmarked entity counts as pickable. A caller
// therefore cannot tell a stored 1 from a missing value.
ZILPResult ZILKGenericAttributeExporter::GetPick(const ZILKIdentifier& entity, bool& pick) {
  pick = true;
  const int tag = TagOf(entity);
  int value = 1;
  // The older attribute is asked only when the current one is absent, so a current value of 0 is
  // not overridden by an older 1.
  if (Ps_AttPick::Instance().Get(tag, value) ||
      (ReadsOldAttributes() && Ps_AttGSPick::Instance().Get(tag, value))) {
    pick = value != 0;
  }
  return kr::kSuccess;
}

// Follows the same scheme as GetPick: visible by default, the current attribute before the older
// one, and success in either case.
ZILPResult ZILKGenericAttributeExporter::GetShow(const ZILKIdentifier& entity, bool& show) {
  show = true;
  const int tag = TagOf(entity);
  int value = 1;
  if (Ps_AttShow::Instance().Get(tag, value) ||
      (ReadsOldAttributes() && Ps_AttGSShow::Instance().Get(tag, value))) {
    show = value != 0;
  }
  return kr::kSuccess;
}

// Unlike GetPick and GetShow, a missing attribute is reported as kNullArgument, though suppressed
// is still set to false.
ZILPResult ZILKGenericAttributeExporter::GetSuppressed(const ZILKIdentifier& entity,
                                                       bool& suppressed) {
  suppressed = false;
  int value = 0;
  if (!Ps_AttSuppressed::Instance().Get(TagOf(entity), value)) return kr::kNullArgument;
  suppressed = value != 0;
  return kr::kSuccess;
}

ZILPResult ZILKGenericAttributeExporter::GetId(const ZILKIdentifier& entity, ZILKString& id) {
  if (!Ps_AttribTransfer::GetAttId(TagOf(entity), id) || id.IsEmpty()) return kr::kNullArgument;
  return kr::kSuccess;
}

// Only the font is answered, through GetLineFont; caps and join keep the caller's values. Without
// an attribute the font is set from 0 and the result is kNullArgument.
ZILPResult ZILKGenericAttributeExporter::GetLineStyle(const ZILKIdentifier& entity,
                                                      ZILK_Attribute_Line_Font& font,
                                                      ZILK_Attribute_Line_Cap& /*startCap*/,
                                                      ZILK_Attribute_Line_Cap& /*endCap*/,
                                                      ZILK_Attribute_Line_Join& /*join*/,
                                                      ZILK_Attribute_Line_Cap& /*dashStartCap*/,
                                                      ZILK_Attribute_Line_Cap& /*dashEndCap*/) {
  int lineFont = 0;
  const ZILPResult result = GetLineFont(entity, lineFont);
  font = static_cast<ZILK_Attribute_Line_Font>(lineFont);
  return result;
}

// No weight is answered for any entity, and the caller's value stays untouched; the fill pattern,
// pen pattern and overlap control getters behave the same way.
ZILPResult ZILKGenericAttributeExporter::GetLineWeight(const ZILKIdentifier& /*entity*/,
                                                       int& /*weight*/) {
  return kr::kNullArgument;
}

ZILPResult ZILKGenericAttributeExporter::GetFillPattern(const ZILKIdentifier& /*entity*/,
                                                        ZILK_Attribute_Fill_Pattern& /*pattern*/) {
  return kr::kNullArgument;
}

ZILPResult ZILKGenericAttributeExporter::GetPenPattern(const ZILKIdentifier& /*entity*/,
                                                       ZILK_Attribute_Pen_Pattern& /*pattern*/) {
  return kr::kNullArgument;
}

ZILPResult ZILKGenericAttributeExporter::GetOverlapControl(
    const ZILKIdentifier& /*entity*/, ZILK_Attribute_Overlap_Control& /*control*/) {
  return kr::kNullArgument;
}

ZILPResult ZILKGenericAttributeExporter::GetPlaneUnboundedness(const ZILKIdentifier& entity,
                                                               bool& unbounded) {
  // Tests the full entity value, before it is cut down to a tag, and leaves unbounded unchanged on
  // this exit.
  if (entity.GetEntityValue() == 0) return kr::kFailure;
  // The flag read only ever sets true: a face whose flag is 0 answers false, not the caller's
  // value.
  unbounded = false;
  return Ps_AttribTransfer::GetPlaneUnboundedness(TagOf(entity), unbounded) ? kr::kSuccess
                                                                            : kr::kFailure;
}

// No default is set here, so faceId is to be used only after a success.
ZILPResult ZILKGenericAttributeExporter::GetXGenericFaceId(const ZILKIdentifier& entity,
                                                           int& faceId) {
  return Ps_AttFaceID::Instance().Get(TagOf(entity), &faceId) ? kr::kSuccess : kr::kNullArgument;
}

// The layer is looked up before the array is tested, so an unknown id gives kFailure even with a
// null rgba.
ZILPResult ZILKGenericAttributeExporter::GetLayerColor(int layer, double* rgba) const {
  ZILKGenericLayer* object = nullptr;
  if (GetLayer(layer, object).IsFailure()) return kr::kFailure;
  if (rgba == nullptr) return kr::kNullArgument;
  return CopyLayerColor(*object, rgba);
}

// An entity without a live layer and a null rgba both give kNullArgument here, unlike the overload
// by layer id, which answers kFailure for an unknown layer.
ZILPResult ZILKGenericAttributeExporter::GetLayerColor(const ZILKIdentifier& entity,
                                                       double* rgba) const {
  ZILKGenericLayer* object = nullptr;
  if (GetLayer(entity, object).IsFailure() || rgba == nullptr) return kr::kNullArgument;
  return CopyLayerColor(*object, rgba);
}

ZILPResult ZILKGenericAttributeExporter::GetLayerName(int layer, ZILKString& name) const {
  ZILKGenericLayer* object = nullptr;
  if (GetLayer(layer, object).IsFailure()) return kr::kFailure;
  return CopyLayerName(*object, name);
}

ZILPResult ZILKGenericAttributeExporter::GetLayerName(const ZILKIdentifier& entity,
                                                      ZILKString& name) const {
  ZILKGenericLayer* object = nullptr;
  // A live layer object decides alone: if it cannot give its name, the name attribute is not tried
  // and the failure becomes kNullArgument. The attribute serves only entities without such an
  // object.
  if (GetLayer(entity, object).IsSuccess()) {
    return CopyLayerName(*object, name).IsSuccess() ? kr::kSuccess : kr::kNullArgument;
  }
  return Ps_AttribTransfer::GetAttLayerName(TagOf(entity), name) ? kr::kSuccess : kr::kNullArgument;
}

ZILPResult ZILKGenericAttributeExporter::GetLayerState(int layer, bool& current) const {
  ZILKGenericLayer* object = nullptr;
  if (GetLayer(layer, object).IsFailure()) return kr::kFailure;
  return object->IsCurrent(current);
}

// Presets current to false, which the overload by layer id does not do when it finds no layer.
ZILPResult ZILKGenericAttributeExporter::GetLayerState(const ZILKIdentifier& entity,
                                                       bool& current) const {
  current = false;
  ZILKGenericLayer* object = nullptr;
  if (GetLayer(entity, object).IsFailure()) return kr::kNullArgument;
  return object->IsCurrent(current);
}

ZILPResult ZILKGenericAttributeExporter::GetLineType(const ZILKIdentifier& entity, int& lineType) {
  lineType = -1;
  const int tag = TagOf(entity);
  if (Ps_AttLineType::Instance().Get(tag, lineType)) return kr::kSuccess;
  if (ReadsOldAttributes() && Ps_AttGSLineType::Instance().Get(tag, lineType)) {
    return kr::kSuccess;
  }
  return kr::kNullArgument;
}

// Reads the same attribute as GetLineType but with a default of 0 instead of -1 and without
// falling back to the older attribute.
ZILPResult ZILKGenericAttributeExporter::GetLineFont(const ZILKIdentifier& entity, int& lineFont) {
  lineFont = 0;
  return Ps_AttLineType::Instance().Get(TagOf(entity), lineFont) ? kr::kSuccess : kr::kNullArgument;
}

// On success layer is not null, which the callers rely on when they dereference it unchecked; on
// each failure it is null.
ZILPResult ZILKGenericAttributeExporter::GetLayer(const ZILKIdentifier& entity,
                                                  ZILKGenericLayer*& layer) const {
  layer = nullptr;
  ZILKGenericLayer* pointed = nullptr;
  if (!Ps_AttPointer::Instance().Get(TagOf(entity), pointed) || pointed == nullptr) {
    return kr::kNullArgument;
  }
  // The attribute holds a bare address: only a layer the store still lists is a live object.
  if (!IsInLayerStore(pointed)) return kr::kNullArgument;
  layer = pointed;
  return kr::kSuccess;
}

// Compares the id each layer reports, not its position in the store, and the first match wins.
ZILPResult ZILKGenericAttributeExporter::GetLayer(int layerId, ZILKGenericLayer*& layer) const {
  layer = nullptr;
  const int count = Ps_DocumentTag::GetNumberOfLayers();
  for (int i = 0; i < count; ++i) {
    ZILKGenericLayer* candidate = Ps_DocumentTag::GetLayerAt(i);
    if (candidate == nullptr) continue;
    int id = -1;
    // Skipping a layer whose id cannot be read keeps the preset -1 from matching a search for
    // layer -1.
    if (candidate->GetLayerId(id).IsFailure()) continue;
    if (id == layerId) {
      layer = candidate;
      return kr::kSuccess;
    }
  }
  return kr::kFailure;
}
