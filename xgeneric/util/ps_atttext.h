// The text attribute definitions' shared pieces: their owner lists, their one-field records, and
// the writes of field 0 as a narrow or a Unicode text.
#pragma once

#include <cstddef>

#include "util/ps_attribwrite.h"
#include "zilkbase/zilk_string.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_options.h"

namespace ps_atttext {

// Owner lists, in the order they are registered with.
inline constexpr int kFullOwners[] = {
    zilkmil::kClassAssembly, zilkmil::kClassInstance, zilkmil::kClassBody,    zilkmil::kClassRegion,
    zilkmil::kClassShell,    zilkmil::kClassFace,     zilkmil::kClassLoop,    zilkmil::kClassEdge,
    zilkmil::kClassVertex,   zilkmil::kClassGroup,    zilkmil::kClassSurface, zilkmil::kClassCurve,
    zilkmil::kClassPoint};
inline constexpr int kFullWithCoedgeOwners[] = {
    zilkmil::kClassAssembly, zilkmil::kClassInstance, zilkmil::kClassBody,    zilkmil::kClassRegion,
    zilkmil::kClassShell,    zilkmil::kClassFace,     zilkmil::kClassLoop,    zilkmil::kClassEdge,
    zilkmil::kClassCoedge,   zilkmil::kClassVertex,   zilkmil::kClassSurface, zilkmil::kClassCurve,
    zilkmil::kClassPoint,    zilkmil::kClassGroup};
inline constexpr int kIdentityOwners[] = {zilkmil::kClassAssembly, zilkmil::kClassBody,
                                          zilkmil::kClassFace,     zilkmil::kClassEdge,
                                          zilkmil::kClassInstance, zilkmil::kClassVertex};
inline constexpr int kTopologyOwners[] = {
    zilkmil::kClassBody, zilkmil::kClassRegion, zilkmil::kClassShell, zilkmil::kClassFace,
    zilkmil::kClassLoop, zilkmil::kClassEdge,   zilkmil::kClassVertex};
inline constexpr int kStringOwners[] = {zilkmil::kClassAssembly, zilkmil::kClassBody,
                                        zilkmil::kClassFace, zilkmil::kClassEdge};
inline constexpr int kLayerNameOwners[] = {zilkmil::kClassAssembly, zilkmil::kClassBody,
                                           zilkmil::kClassFace,     zilkmil::kClassEdge,
                                           zilkmil::kClassVertex,   zilkmil::kClassInstance};

// The one field, 0, of every text definition.
inline constexpr ZILKMILAttbFieldTypeEnm kNarrowField[] = {zilkmil::kFieldString};
inline constexpr ZILKMILAttbFieldTypeEnm kUnicodeField[] = {zilkmil::kFieldUnicodeString};
constexpr int kTextField = 0;

template <size_t N>
constexpr ZILKMILAttribDefnDef Record(
    const char* name, const int (&owners)[N], const ZILKMILAttbFieldTypeEnm (&field)[1],
    ZILKMILAttbDefnClassEnm defClass = zilkmil::kAttribDefClassSingle) {
  return ZILKMILAttribDefnDef{name, defClass, static_cast<int>(N), owners, 1, field};
}

}  // namespace ps_atttext

// Field 0 as a narrow text: the ASCII form of the text (non-ASCII characters become '?'), or,
// with keepMultiByte, its UTF-8 form.
bool Ps_WriteNarrowText(int entity, int def, const ZILKString& text, bool keepMultiByte);
// Field 0 as a UTF-16 text through the fixed or the sized buffer.
bool Ps_WriteUnicodeText(int entity, int def, const ZILKString& text, Ps_UnicodeBuffer buffer,
                         Ps_AttribWrite::Form form = Ps_AttribWrite::Form::kNew);
