// ZILKAttributeExporter and ZILKKTRAttributeExporter: the base answers (nothing available).
#include "dravo/zilk_attribute_exporter.h"

namespace {
// The toolkit's code for an attribute that the entity does not carry.
constexpr uint32_t kNotAvailable = zilk_result::kNullArgument;
}  // namespace

ZILKAttributeExporter::~ZILKAttributeExporter() = default;

// The output parameters are unnamed and never written, so the caller's variables keep their old
// contents; this holds for the other getters too, except where a pointer is cleared. Because
// kNotAvailable equals kNullArgument, the code alone does not tell a missing attribute from a null
// argument.
ZILPResult ZILKAttributeExporter::GetColor(const ZILKIdentifier&, double*) {
  return kNotAvailable;
}
ZILPResult ZILKAttributeExporter::GetLayer(const ZILKIdentifier&, int&) {
  return kNotAvailable;
}
ZILPResult ZILKAttributeExporter::GetName(const ZILKIdentifier&, ZILKString&) {
  return kNotAvailable;
}
ZILPResult ZILKAttributeExporter::GetThickness(const ZILKIdentifier&, double&) {
  return kNotAvailable;
}
// The refusal is not the same as false: the flag is simply not answered, and a caller needs its
// own default.
ZILPResult ZILKAttributeExporter::GetPick(const ZILKIdentifier&, bool&) {
  return kNotAvailable;
}
ZILPResult ZILKAttributeExporter::GetShow(const ZILKIdentifier&, bool&) {
  return kNotAvailable;
}
ZILPResult ZILKAttributeExporter::GetSuppressed(const ZILKIdentifier&, bool&) {
  return kNotAvailable;
}
// The two GetId overloads differ only in the output type. A derived class that declares just one
// of them hides the other for calls made through the derived type, unless it brings it in with a
// using declaration.
ZILPResult ZILKAttributeExporter::GetId(const ZILKIdentifier&, int&) {
  return kNotAvailable;
}
ZILPResult ZILKAttributeExporter::GetId(const ZILKIdentifier&, ZILKString&) {
  return kNotAvailable;
}
// The style is answered as a whole: on refusal none of the six outputs is set.
ZILPResult ZILKAttributeExporter::GetLineStyle(const ZILKIdentifier&, ZILK_Attribute_Line_Font&,
                                               ZILK_Attribute_Line_Cap&, ZILK_Attribute_Line_Cap&,
                                               ZILK_Attribute_Line_Join&, ZILK_Attribute_Line_Cap&,
                                               ZILK_Attribute_Line_Cap&) {
  return kNotAvailable;
}
ZILPResult ZILKAttributeExporter::GetLineWeight(const ZILKIdentifier&, int&) {
  return kNotAvailable;
}
ZILPResult ZILKAttributeExporter::GetFillPattern(const ZILKIdentifier&,
                                                 ZILK_Attribute_Fill_Pattern&) {
  return kNotAvailable;
}
ZILPResult ZILKAttributeExporter::GetPenPattern(const ZILKIdentifier&,
                                                ZILK_Attribute_Pen_Pattern&) {
  return kNotAvailable;
}
ZILPResult ZILKAttributeExporter::GetOverlapControl(const ZILKIdentifier&,
                                                    ZILK_Attribute_Overlap_Control&) {
  return kNotAvailable;
}
// Numbers go to the caller's array, which must be large enough for an override that fills it,
// since no length is passed. The overload below answers with a string instead.
ZILPResult ZILKAttributeExporter::GetMaterialProperties(const ZILKIdentifier&, double*) {
  return kNotAvailable;
}
ZILPResult ZILKAttributeExporter::GetMaterialProperties(const ZILKIdentifier&, ZILKString&) {
  return kNotAvailable;
}
ZILPResult ZILKAttributeExporter::GetPlaneUnboundedness(const ZILKIdentifier&, bool&) {
  return kNotAvailable;
}
ZILPResult ZILKAttributeExporter::GetAlias(const ZILKIdentifier&, wchar_t*& alias) {
  // Cleared although the call refuses, so that the pointer can be passed to ReleaseAlias or tested
  // without having been initialized.
  alias = nullptr;
  return kNotAvailable;
}
// An exporter whose GetAlias allocates must also override this method: the base only clears the
// caller's pointer, and the memory would be lost. Null is accepted, and so is a second call.
ZILPResult ZILKAttributeExporter::ReleaseAlias(wchar_t*& alias) {
  // The base never hands an alias out, so there is nothing of its own to free.
  alias = nullptr;
  return zilk_result::kSuccess;
}
ZILPResult ZILKAttributeExporter::GetNativePointer(const ZILKIdentifier&, void*& native) {
  // Null here keeps a caller that skips the result from using a stale pointer.
  native = nullptr;
  return kNotAvailable;
}

// The getters of this class follow the same rule as the base: refuse and write nothing, so an
// exporter overrides just those its format can answer.
ZILPResult ZILKKTRAttributeExporter::GetXGenericId(const ZILKIdentifier&, int&) {
  return kNotAvailable;
}
ZILPResult ZILKKTRAttributeExporter::GetXGenericFaceId(const ZILKIdentifier&, int&) {
  return kNotAvailable;
}
ZILPResult ZILKKTRAttributeExporter::GetStepProductId(const ZILKIdentifier&, ZILKString&) {
  return kNotAvailable;
}
ZILPResult ZILKKTRAttributeExporter::GetCatiaV4MockupSolid(const ZILKIdentifier&, bool&) {
  return kNotAvailable;
}
ZILPResult ZILKKTRAttributeExporter::GetVdaPSETIdentifier(const ZILKIdentifier&, ZILKString&) {
  return kNotAvailable;
}
ZILPResult ZILKKTRAttributeExporter::GetVdaMDIIdentifier(const ZILKIdentifier&, ZILKString&) {
  return kNotAvailable;
}
ZILPResult ZILKKTRAttributeExporter::GetPID(const ZILKIdentifier&, ZILKString&) {
  return kNotAvailable;
}
ZILPResult ZILKKTRAttributeExporter::GetPName(const ZILKIdentifier&, ZILKString&) {
  return kNotAvailable;
}
// The text goes into a ZILKString that the caller owns, so unlike GetAlias it needs no release
// call.
ZILPResult ZILKKTRAttributeExporter::GetAlias2(const ZILKIdentifier&, ZILKString&) {
  return kNotAvailable;
}
ZILPResult ZILKKTRAttributeExporter::GetSurfaceUnboundedness(const ZILKIdentifier&, bool&) {
  return kNotAvailable;
}
// Layer color, name and state each come in two forms, one asked by number and one by identifier.
// All six are const, and an override has to repeat that, or it becomes a separate method that
// calls through the base never reach.
ZILPResult ZILKKTRAttributeExporter::GetLayerColor(int, double*) const {
  return kNotAvailable;
}
ZILPResult ZILKKTRAttributeExporter::GetLayerColor(const ZILKIdentifier&, double*) const {
  return kNotAvailable;
}
ZILPResult ZILKKTRAttributeExporter::GetLayerName(int, ZILKString&) const {
  return kNotAvailable;
}
ZILPResult ZILKKTRAttributeExporter::GetLayerName(const ZILKIdentifier&, ZILKString&) const {
  return kNotAvailable;
}
ZILPResult ZILKKTRAttributeExporter::GetLayerState(int, bool&) const {
  return kNotAvailable;
}
ZILPResult ZILKKTRAttributeExporter::GetLayerState(const ZILKIdentifier&, bool&) const {
  return kNotAvailable;
}
// Answers with a plain int, as GetLineFont does, whereas GetLineStyle uses enumerations; the two
// forms are independent and an exporter may offer either.
ZILPResult ZILKKTRAttributeExporter::GetLineType(const ZILKIdentifier&, int&) {
  return kNotAvailable;
}
ZILPResult ZILKKTRAttributeExporter::GetLineFont(const ZILKIdentifier&, int&) {
  return kNotAvailable;
}
