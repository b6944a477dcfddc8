// ZILKGenericDocFeatureImporter: construction, the import's three steps, the work coordinate
// systems and the notes.
#include "representation/exchange/zilkgenericdocfeatureimporter.h"

#include "dravo/zilk_converter.h"
#include "representation/entities/zilkgenericlayerimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/attributes/ps_attgrouptype.h"
#include "util/attributes/ps_attname.h"
#include "util/attributes/ps_attwcs.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/ps_attpmi.h"

namespace {
// The group type that marks a group carrying a note.
constexpr int kNoteGroupType = 9;
}  // namespace

ZILKGenericDocFeatureImporter::ZILKGenericDocFeatureImporter(Ps_DocumentTag* document)
    : ZILKDocumentFeatureImporter(document),
      layerImporter(new ZILKGenericLayerImporter()),
      layerFilters(new FilterList()) {
  // The filters refer to the layers the document knows; no map of filled layers: a layer made
  // for a filter is filled from its number at once.
  layerImporter->SetLayers(Ps_DocumentTag::GetLayers());
}

// The filters themselves belong to the layer store.
ZILKGenericDocFeatureImporter::~ZILKGenericDocFeatureImporter() {
  delete layerImporter;
  delete layerFilters;
}

Ps_DocumentTag* ZILKGenericDocFeatureImporter::Target() const {
  return dynamic_cast<Ps_DocumentTag*>(GetDocument());
}

ZILPResult ZILKGenericDocFeatureImporter::DoImport(ZILKDocumentFeatureExporter* exporter) {
  ZILKAttributeExporter* attributes = nullptr;
  if (exporter != nullptr && exporter->GetAttributeExporter(attributes).IsFailure()) {
    attributes = nullptr;
  }
  // Each step reports its own outcome; a feature the source cannot give is simply left out.
  [[maybe_unused]] const ZILPResult systems = ImportCoordinateSystems(exporter);
  if (layerFilters != nullptr && exporter != nullptr) {
    [[maybe_unused]] const ZILPResult filters = ImportLayerFilters(exporter, attributes);
  }
  if (Ps_OptionIsOn(Ps_OptionDoc::TransferAttribute)) {
    [[maybe_unused]] const ZILPResult notes = ImportNotes(exporter);
  }
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericDocFeatureImporter::DoPostProcess() {
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericDocFeatureImporter::ImportCoordinateSystems(
    ZILKDocumentFeatureExporter* exporter) {
  if (exporter == nullptr) return zilk_result::kFailure;
  int count = 0;
  ZILPResult result = exporter->GetNumberOfLocalCoordinateSystems(count);
  if (count == 0) return zilk_result::kNothingToImport;
  // Without a translation context the source's lengths are taken as they are.
  double scale = 1.0;
  if (ZILKConverter* context = exporter->GetTranslationContext(); context != nullptr) {
    scale = context->GetScaleFactor();
  }
  Ps_DocumentTag* target = Target();
  if (target == nullptr) return zilk_result::kFailure;
  const ZILKDynamicArray<Ps_BodyTag*> bodies = target->GetSolids();
  const ZILKDynamicArray<Ps_AssemblyTag*> assemblies = target->GetAssemblies();

  for (int i = 0; i < count; ++i) {
    ZILKIdentifier system;
    result = exporter->GetLocalCoordinateSystemAt(i, system);
    if (result.IsFailure()) continue;
    bool active = false;
    result = exporter->GetStateFromLocalCoordinateSystem(system, active);
    if (result.IsFailure() || !active) continue;
    ZILKMorph3D transform;
    result = exporter->GetMorphFromLocalCoordinateSystem(system, transform);
    if (result.IsFailure()) continue;
    const ZILKPoint3D& t = transform.translation();
    const ZILKMorph3D wcs(transform.affine(),
                          ZILKPoint3D(t.x() * scale, t.y() * scale, t.z() * scale), 1.0);
    // Each entity takes one; an entity that refuses it (it has one already) keeps its own.
    const Ps_AttWcs& attribute = Ps_AttWcs::Instance();
    for (int b = 0; b < bodies.Count(); ++b) {
      if (bodies[b] != nullptr) attribute.Set(bodies[b]->GetTag(), wcs);
    }
    for (int a = 0; a < assemblies.Count(); ++a) {
      if (assemblies[a] != nullptr) attribute.Set(assemblies[a]->GetTag(), wcs);
    }
  }
  return result;
}

ZILPResult ZILKGenericDocFeatureImporter::ImportNotes(ZILKDocumentFeatureExporter* exporter) {
  if (exporter == nullptr) return zilk_result::kFailure;
  int count = 0;
  if (exporter->GetNumberOfNotes(count).IsFailure() || count == 0) {
    return zilk_result::kNothingToImport;
  }
  for (int i = 0; i < count; ++i) {
    ZILKIdentifier note;
    if (exporter->GetIthNote(i, note).IsFailure() || note.GetEntity() == nullptr) continue;
    ImportNote(exporter, note);
  }
  return zilk_result::kSuccess;
}

bool ZILKGenericDocFeatureImporter::ImportNote(ZILKDocumentFeatureExporter* exporter,
                                               const ZILKIdentifier& note) {
  int parameters = 0;
  if (exporter->GetNumberOfParametersInNote(note, parameters).IsFailure() || parameters < 1) {
    return false;
  }
  Ps_DocumentTag* target = Target();
  if (target == nullptr) return false;
  int group = 0;
  for (int j = 0; j < parameters; ++j) {
    ZILKIdentifier parameter;
    if (exporter->GetIthParameterFromNote(note, j, parameter).IsFailure() ||
        parameter.GetEntity() == nullptr) {
      continue;
    }
    // The note's carrier is made at its first parameter, so a note without any makes none.
    if (group == 0 && target->CreateDummyGroupAndAssociatedPointBody(group).IsFailure()) {
      return false;
    }
    ZILKString name, value;
    int type = 0;
    if (exporter->GetParameterInfo(parameter, name, value, type).IsFailure()) continue;
    Ps_AttNote::Instance().Set(group, name, value, type);
  }
  if (group == 0) return false;
  Ps_AttGroupType::Instance().Set(group, kNoteGroupType);
  ZILKString name;
  if (exporter->GetNameOfNote(note, name).IsSuccess()) {
    ZILKGenericAttUnicodeName::Instance().Set(group, name);
  }
  return true;
}
