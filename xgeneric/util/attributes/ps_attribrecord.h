// Pieces of the attribute-definition records: the owner lists that several definitions share
// (kernel entity classes, in the order handed to the kernel) and a maker of plain records.
#pragma once

#include <cstddef>

#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_options.h"

namespace ps_attrib_record {

// Every entity a display or organisation attribute can be put on.
inline constexpr int kFull[] = {
    zilkmil::kClassAssembly, zilkmil::kClassInstance, zilkmil::kClassBody,    zilkmil::kClassRegion,
    zilkmil::kClassShell,    zilkmil::kClassFace,     zilkmil::kClassLoop,    zilkmil::kClassEdge,
    zilkmil::kClassVertex,   zilkmil::kClassGroup,    zilkmil::kClassSurface, zilkmil::kClassCurve,
    zilkmil::kClassPoint};
// Where a unit conversion factor is recorded.
inline constexpr int kConversion[] = {zilkmil::kClassAssembly, zilkmil::kClassBody,
                                      zilkmil::kClassInstance, zilkmil::kClassVertex};
inline constexpr int kAssemblyAndBody[] = {zilkmil::kClassAssembly, zilkmil::kClassBody};
inline constexpr int kGroup[] = {zilkmil::kClassGroup, zilkmil::kClassBody};
inline constexpr int kFace[] = {zilkmil::kClassFace};
inline constexpr int kBody[] = {zilkmil::kClassBody};
inline constexpr int kAssembly[] = {zilkmil::kClassAssembly};
// The owners of names and materials: the full list with coedges, in its own order.
inline constexpr int kFullWithCoedge[] = {
    zilkmil::kClassAssembly, zilkmil::kClassInstance, zilkmil::kClassBody,    zilkmil::kClassRegion,
    zilkmil::kClassShell,    zilkmil::kClassFace,     zilkmil::kClassLoop,    zilkmil::kClassEdge,
    zilkmil::kClassCoedge,   zilkmil::kClassVertex,   zilkmil::kClassSurface, zilkmil::kClassCurve,
    zilkmil::kClassPoint,    zilkmil::kClassGroup};
// Identifiers, aliases, strings and layer names.
inline constexpr int kIdentity[] = {zilkmil::kClassAssembly, zilkmil::kClassBody,
                                    zilkmil::kClassFace,     zilkmil::kClassEdge,
                                    zilkmil::kClassInstance, zilkmil::kClassVertex};
inline constexpr int kTopology[] = {
    zilkmil::kClassBody, zilkmil::kClassRegion, zilkmil::kClassShell, zilkmil::kClassFace,
    zilkmil::kClassLoop, zilkmil::kClassEdge,   zilkmil::kClassVertex};
inline constexpr int kString[] = {zilkmil::kClassAssembly, zilkmil::kClassBody, zilkmil::kClassFace,
                                  zilkmil::kClassEdge};
inline constexpr int kLayerName[] = {zilkmil::kClassAssembly, zilkmil::kClassBody,
                                     zilkmil::kClassFace,     zilkmil::kClassEdge,
                                     zilkmil::kClassVertex,   zilkmil::kClassInstance};

inline constexpr ZILKMILAttbFieldTypeEnm kOneInteger[] = {zilkmil::kFieldIntegers};
inline constexpr ZILKMILAttbFieldTypeEnm kNarrowText[] = {zilkmil::kFieldString};
inline constexpr ZILKMILAttbFieldTypeEnm kUnicodeText[] = {zilkmil::kFieldUnicodeString};

// A record, of definition class 0 (one attribute per owner) unless told. The arrays must outlive
// it.
template <std::size_t Owners, std::size_t Fields>
constexpr ZILKMILAttribDefnDef Make(
    const char* name, const int (&owners)[Owners], const ZILKMILAttbFieldTypeEnm (&fields)[Fields],
    ZILKMILAttbDefnClassEnm defClass = zilkmil::kAttribDefClassSingle) {
  ZILKMILAttribDefnDef record;
  record.name = name;
  record.def_class = defClass;
  record.n_owner_types = static_cast<int>(Owners);
  record.owner_types = owners;
  record.n_fields = static_cast<int>(Fields);
  record.field_types = fields;
  return record;
}

}  // namespace ps_attrib_record
