// ZILKGenericAttributeExporter: answers from the kernel attributes and the layer store.
#include "representation/zilkgenericattributeexporter.h"

namespace kr = zilk_result;

ZILKGenericAttributeExporter::~ZILKGenericAttributeExporter() = default;

// The loop writes four doubles, so a non-null rgba must point to at least four; a null pointer
// only skips the clearing. The answer is kNullArgument either way, so the zeros are a defined fill
// and not a colour that was read.
ZILPResult ZILKGenericAttributeExporter::GetColor(const ZILKIdentifier& /*entity*/, double* rgba) {
  if (rgba) {
    for (int i = 0; i < 4; ++i) rgba[i] = 0.0;
  }
  return kr::kNullArgument;
}

// The layer number is set to -1 before the failure goes back, so a number left in the variable by
// an earlier query cannot be mistaken for this entity's layer.
ZILPResult ZILKGenericAttributeExporter::GetLayer(const ZILKIdentifier& /*entity*/, int& layer) {
  layer = -1;
  return kr::kNullArgument;
}

// The string is replaced by a default-constructed one, so a name from an earlier query does not
// survive the failure.
ZILPResult ZILKGenericAttributeExporter::GetName(const ZILKIdentifier& /*entity*/,
                                                 ZILKString& name) {
  name = ZILKString();
  return kr::kNullArgument;
}

// The thickness becomes -1.0 along with the failure; test the result before using the value in
// arithmetic.
ZILPResult ZILKGenericAttributeExporter::GetThickness(const ZILKIdentifier& /*entity*/,
                                                      double& thickness) {
  thickness = -1.0;
  return kr::kNullArgument;
}

// The identifier is not looked at: every entity answers kSuccess with pick set to true, so a
// caller may use the value without a fallback.
ZILPResult ZILKGenericAttributeExporter::GetPick(const ZILKIdentifier& /*entity*/, bool& pick) {
  pick = true;
  return kr::kSuccess;
}

// As with GetPick, the answer does not depend on the entity: show is true and the result is
// kSuccess.
ZILPResult ZILKGenericAttributeExporter::GetShow(const ZILKIdentifier& /*entity*/, bool& show) {
  show = true;
  return kr::kSuccess;
}

// The flag is cleared although the result is a failure, so a caller that reads only the flag
// treats the entity as not suppressed.
ZILPResult ZILKGenericAttributeExporter::GetSuppressed(const ZILKIdentifier& /*entity*/,
                                                       bool& suppressed) {
  suppressed = false;
  return kr::kNullArgument;
}

// Unlike GetName, this leaves the string as the caller passed it, so its content means nothing
// after the call.
ZILPResult ZILKGenericAttributeExporter::GetId(const ZILKIdentifier& /*entity*/,
                                               ZILKString& /*id*/) {
  return kr::kNullArgument;
}

// Only the font is written, and it comes from GetLineFont, whose result is passed on unchanged.
// The caps and the join keep the caller's values, so set them before the call if they are read
// afterwards.
ZILPResult ZILKGenericAttributeExporter::GetLineStyle(const ZILKIdentifier& entity,
                                                      ZILK_Attribute_Line_Font& font,
                                                      ZILK_Attribute_Line_Cap& /*startCap*/,
                                                      ZILK_Attribute_Line_Cap& /*endCap*/,
                                                      ZILK_Attribute_Line_Join& /*join*/,
                                                      ZILK_Attribute_Line_Cap& /*dashStartCap*/,
                                                      ZILK_Attribute_Line_Cap& /*dashEndCap*/) {
  // GetLineFont fills an int while the caller wants the enumeration, hence the local variable and
  // the cast. The cast is made on failure too: GetLineFont then leaves 0, and font receives the
  // enumeration value 0.
  int lineFont = 0;
  const ZILPResult result = GetLineFont(entity, lineFont);
  font = static_cast<ZILK_Attribute_Line_Font>(lineFont);
  return result;
}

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

// The answer here is kFailure, not the kNullArgument of the neighbouring entity queries, so a
// caller that compares with one exact code has to expect both.
ZILPResult ZILKGenericAttributeExporter::GetPlaneUnboundedness(const ZILKIdentifier& /*entity*/,
                                                               bool& /*unbounded*/) {
  return kr::kFailure;
}

ZILPResult ZILKGenericAttributeExporter::GetXGenericFaceId(const ZILKIdentifier& /*entity*/,
                                                           int& /*faceId*/) {
  return kr::kNullArgument;
}

ZILPResult ZILKGenericAttributeExporter::GetLayerColor(int /*layer*/, double* /*rgba*/) const {
  return kr::kFailure;
}

// The two GetLayerColor overloads answer differently: kFailure for a layer number, kNullArgument
// for an entity. Neither writes to rgba.
ZILPResult ZILKGenericAttributeExporter::GetLayerColor(const ZILKIdentifier& /*entity*/,
                                                       double* /*rgba*/) const {
  return kr::kNullArgument;
}

ZILPResult ZILKGenericAttributeExporter::GetLayerName(int /*layer*/, ZILKString& /*name*/) const {
  return kr::kFailure;
}

ZILPResult ZILKGenericAttributeExporter::GetLayerName(const ZILKIdentifier& /*entity*/,
                                                      ZILKString& /*name*/) const {
  return kr::kNullArgument;
}

ZILPResult ZILKGenericAttributeExporter::GetLayerState(int /*layer*/, bool& /*current*/) const {
  return kr::kFailure;
}

// This overload clears the flag before it fails; the one that takes a layer number leaves the flag
// as it was.
ZILPResult ZILKGenericAttributeExporter::GetLayerState(const ZILKIdentifier& /*entity*/,
                                                       bool& current) const {
  current = false;
  return kr::kNullArgument;
}

// The line type falls back to -1, whereas GetLineFont falls back to 0, so the two values cannot be
// tested for absence in the same way.
ZILPResult ZILKGenericAttributeExporter::GetLineType(const ZILKIdentifier& /*entity*/,
                                                     int& lineType) {
  lineType = -1;
  return kr::kNullArgument;
}

ZILPResult ZILKGenericAttributeExporter::GetLineFont(const ZILKIdentifier& /*entity*/,
                                                     int& lineFont) {
  lineFont = 0;
  return kr::kNullArgument;
}

// The pointer is nulled before the failure is returned, in this overload and in the one by layer
// number, so a stale layer pointer is not left with the caller.
ZILPResult ZILKGenericAttributeExporter::GetLayer(const ZILKIdentifier& /*entity*/,
                                                  ZILKGenericLayer*& layer) const {
  layer = nullptr;
  return kr::kNullArgument;
}

ZILPResult ZILKGenericAttributeExporter::GetLayer(int /*layerId*/, ZILKGenericLayer*& layer) const {
  layer = nullptr;
  return kr::kFailure;
}
