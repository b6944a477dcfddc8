// The owner and field tables of the three definition records built at load.
#include "util/attributes/ps_attribdefrecords.h"

#include "zilkmil/zilkmil_codes.h"

namespace ps_attrib_records {

// Layers are set on bodies, assemblies and the entities of a layer.
constexpr int kLayerOwners[] = {zilkmil::kClassBody, zilkmil::kClassAssembly, zilkmil::kClassFace,
                                zilkmil::kClassEdge, zilkmil::kClassVertex};
constexpr ZILKMILAttbFieldTypeEnm kLayerFields[] = {zilkmil::kFieldIntegers};

// Markers go on every entity the tag classes view.
constexpr int kMarkerOwners[] = {
    zilkmil::kClassAssembly, zilkmil::kClassInstance, zilkmil::kClassRegion, zilkmil::kClassShell,
    zilkmil::kClassFace,     zilkmil::kClassLoop,     zilkmil::kClassEdge,   zilkmil::kClassCoedge,
    zilkmil::kClassVertex,   zilkmil::kClassSurface,  zilkmil::kClassCurve,  zilkmil::kClassPoint,
    zilkmil::kClassBody};
constexpr ZILKMILAttbFieldTypeEnm kMarkerFields[] = {zilkmil::kFieldString, zilkmil::kFieldDoubles,
                                                     zilkmil::kFieldIntegers};

constexpr ZILKMILAttbFieldTypeEnm kLayerPointerFields[] = {zilkmil::kFieldPointers};

// Constant records: they exist before any code of the library runs and need no tear-down.
constexpr ZILKMILAttribDefnDef kLayer{
    "ATTRIB_XGENERIC_LAYER", zilkmil::kAttribDefClassSingle, 5, kLayerOwners, 1, kLayerFields};
// An entity carries one marker per key, so the definition allows several per owner.
constexpr ZILKMILAttribDefnDef kMarker{"ATTRIB_XGENERIC_MARKER",
                                       zilkmil::kAttribDefClassMultiple,
                                       13,
                                       kMarkerOwners,
                                       3,
                                       kMarkerFields};
constexpr ZILKMILAttribDefnDef kLayerPointer{"ATTRIB_ZILKGENERICLAYER_POINTER",
                                             zilkmil::kAttribDefClassSingle,
                                             5,
                                             kLayerOwners,
                                             1,
                                             kLayerPointerFields};

}  // namespace ps_attrib_records

const ZILKMILAttribDefnDef& Ps_AttribDefRecords::Layer() {
  return ps_attrib_records::kLayer;
}
const ZILKMILAttribDefnDef& Ps_AttribDefRecords::Marker() {
  return ps_attrib_records::kMarker;
}
const ZILKMILAttribDefnDef& Ps_AttribDefRecords::LayerPointer() {
  return ps_attrib_records::kLayerPointer;
}
