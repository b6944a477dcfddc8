// The objects the library holds from load to unload, defined in one place so that they are
// built in this order and torn down in the reverse one. Objects built on first use (the
// partition manager) are torn down before all of these, while the session object still lives.
#include "ProtectedInterfaces/ps_system.h"
#include "admin/ps_reptypes.h"
#include "dravo/zilk_rep_type.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/attributes/zilkgenericattribcallbacksupport.h"
#include "util/ps_optiondoc.h"

// 1. Representation types.
const ZILKRepType BRepRepType(zilk_rep_type::kBRep);
const ZILKRepType AssemblyRepType(zilk_rep_type::kAssembly);
const ZILKRepType VisualizationRepType(zilk_rep_type::kVisualization);
const ZILKRepType MeshRepType(zilk_rep_type::kMesh);
const ZILKRepType PMIRepType(zilk_rep_type::kPMI);
const ZILKRepType ManufacturingRepType(zilk_rep_type::kManufacturing);
const ZILKRepType DocumentFeatureRepType(zilk_rep_type::kDocumentFeature);
const ZILKRepType HeaderRepType(zilk_rep_type::kHeader);
const ZILKRepType GeometryRepType(zilk_rep_type::kGeometry);

// 2. Attribute value -> owning entity.
namespace {
ZILKHashMap<int, int> s_attribOwnerMap;
}  // namespace
ZILKHashMap<int, int>& ZILKGenericAttribCallbackSupport::GetOwnerMap() {
  return s_attribOwnerMap;
}

// 3. The session message stream (no target).
ZILKStreamFormatter Ps_System::s_stream;

// 4. The session object.
Ps_System Ps_System::Instance;

// 5 to 7. The document's layer store (the callers' objects are not owned), and beside it the
// objects the connector made itself, which the store deletes when it is emptied or, should the
// session never stop, when the library unloads.
ZILKDynamicArray<ZILKGenericLayer*> Ps_DocumentTag::s_layers;
ZILKDynamicArray<ZILKGenericLayerFilter*> Ps_DocumentTag::s_layerFilters;
ZILKHashMap<ZILKGenericLayer*, bool> Ps_DocumentTag::s_layerAttMap;
Ps_OwnedLayers Ps_DocumentTag::s_ownedLayers;

// 11. The unit name and the option observables.
Gk_String Ps_OptionDoc::UnitName("meter");
Gk_ObsWraper Ps_OptionDoc::WritePhase;
Gk_ObsWraper Ps_OptionDoc::ReadPhase;
Gk_ObsWraper Ps_OptionDoc::SplitPeriodicPhase;
Gk_ObsWraper Ps_OptionDoc::SplinePhase;
Gk_ObsWraper Ps_OptionDoc::ImportPhase;
Gk_ObsWraper Ps_OptionDoc::ImportSurfacePhase;
Gk_ObsWraper Ps_OptionDoc::ImportCurvePhase;
Gk_ObsWraper Ps_OptionDoc::ImportVertexPhase;
Gk_ObsWraper Ps_OptionDoc::HealPhase;
Gk_ObsWraper Ps_OptionDoc::StitchPhase;
Gk_ObsWraper Ps_OptionDoc::ErrorMsg;
Gk_ObsWraper Ps_OptionDoc::ImportPCurvePhase;
