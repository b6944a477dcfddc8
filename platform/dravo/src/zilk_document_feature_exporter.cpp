// ZILKDocumentFeatureExporter and ZILKDocumentFeatureImporter: base answers and dispatch.
#include "dravo/zilk_document_feature_exporter.h"

#include "zilk_not_offered.h"

namespace {
// Base answers for an exporter without document features, and the entry check of the matching
// importer. The answers follow one scheme: a count succeeds with zero through this helper, a read
// by index returns kOutside, and a question about one given item returns kNotOffered. A reader
// that loops from 0 to count - 1 therefore makes no turn and never reaches the refusals. A derived
// exporter that reports a count above zero has to answer the reads by index that go with it too.
// On the importer side, Import narrows the exporter to this class and hands it to DoImport.
ZILPResult None(int& count) {
  count = 0;
  return zilk_result::kSuccess;
}
// With a count of zero even index 0 is past the end, so the reads by index return this without
// looking at the index.
constexpr uint32_t kOutside = zilk_result::kFailure;
using zilk_detail::kNotOffered;
}  // namespace

const ZILKRepType& ZILKDocumentFeatureExporter::GetType() const {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // after the exporter is gone.
  static const ZILKRepType type(zilk_rep_type::kDocumentFeature);
  return type;
}

ZILPResult ZILKDocumentFeatureExporter::GetNumberOfLocalCoordinateSystems(int& count) {
  return None(count);
}
ZILPResult ZILKDocumentFeatureExporter::GetLocalCoordinateSystemAt(int, ZILKIdentifier&) {
  // The identifier keeps whatever the caller had in it, so it means something only after a
  // successful result.
  return kOutside;
}
ZILPResult ZILKDocumentFeatureExporter::GetMorphFromLocalCoordinateSystem(const ZILKIdentifier&,
                                                                          ZILKMorph3D&) {
  return kNotOffered;
}
ZILPResult ZILKDocumentFeatureExporter::GetStateFromLocalCoordinateSystem(const ZILKIdentifier&,
                                                                          bool&) {
  return kNotOffered;
}
ZILPResult ZILKDocumentFeatureExporter::GetNumberOfSelectionSets(int& count) {
  return None(count);
}
ZILPResult ZILKDocumentFeatureExporter::GetIthSelectionSet(int, ZILKIdentifier&) {
  return kOutside;
}
ZILPResult ZILKDocumentFeatureExporter::GetSelectionSetState(const ZILKIdentifier&, bool&) {
  // The flag is not set to false here: an unset state and an unanswered question differ only in
  // the result.
  return kNotOffered;
}
ZILPResult ZILKDocumentFeatureExporter::GetNoEntitiesForSelectionSet(const ZILKIdentifier&, int&) {
  return kNotOffered;
}
ZILPResult ZILKDocumentFeatureExporter::GetIthEntityFromSelectionSet(const ZILKIdentifier&, int,
                                                                     ZILKIdentifier&) {
  return kNotOffered;
}
ZILPResult ZILKDocumentFeatureExporter::GetNumberLayerFilters(int& count) {
  return None(count);
}
ZILPResult ZILKDocumentFeatureExporter::GetIthLayerFilter(int, void*& filter) {
  // A raw pointer could still hold an old filter, so it is cleared before the failure is reported.
  // The other reads by index leave their output alone.
  filter = nullptr;
  return kOutside;
}
ZILPResult ZILKDocumentFeatureExporter::GetNumberOfLayersInLayerFilter(void*&, int&) {
  return kNotOffered;
}
ZILPResult ZILKDocumentFeatureExporter::GetIthLayerInLayerFilter(void*, int, int&) {
  return kNotOffered;
}
ZILPResult ZILKDocumentFeatureExporter::GetLayerFilterType(void*, ZILK_LayerFilterType&) {
  return kNotOffered;
}
ZILPResult ZILKDocumentFeatureExporter::GetLayerFilterName(void*, ZILKString&) {
  return kNotOffered;
}
ZILPResult ZILKDocumentFeatureExporter::GetIsLayerFilterCurrent(void*, bool&) {
  return kNotOffered;
}
ZILPResult ZILKDocumentFeatureExporter::GetCurrentLayer(int&) {
  // There is no count to ask first for this one, so a reader meets the refusal directly and must
  // not use the layer number then.
  return kNotOffered;
}
ZILPResult ZILKDocumentFeatureExporter::GetNumberOfGroups(int& count) {
  return None(count);
}
ZILPResult ZILKDocumentFeatureExporter::GetIthGroup(int, ZILKIdentifier&) {
  return kOutside;
}
ZILPResult ZILKDocumentFeatureExporter::GetNoEntitiesInGroup(const ZILKIdentifier&, int&) {
  return kNotOffered;
}
ZILPResult ZILKDocumentFeatureExporter::GetIthEntityFromGroup(const ZILKIdentifier&, int,
                                                              ZILKIdentifier&) {
  return kNotOffered;
}
ZILPResult ZILKDocumentFeatureExporter::IsGroup(const ZILKIdentifier&, bool& group) {
  group = false;  // the base has no groups, so nothing is one
  // Success and not kNotOffered, because the answer is known for whatever identifier comes in,
  // even an invalid one.
  return zilk_result::kSuccess;
}
ZILPResult ZILKDocumentFeatureExporter::GetNumberOfNotes(int& count) {
  return None(count);
}
ZILPResult ZILKDocumentFeatureExporter::GetIthNote(int, ZILKIdentifier&) {
  return kOutside;
}
ZILPResult ZILKDocumentFeatureExporter::GetNameOfNote(const ZILKIdentifier&, ZILKString&) {
  return kNotOffered;
}
ZILPResult ZILKDocumentFeatureExporter::GetNumberOfParametersInNote(const ZILKIdentifier&, int&) {
  return kNotOffered;
}
ZILPResult ZILKDocumentFeatureExporter::GetIthParameterFromNote(const ZILKIdentifier&, int,
                                                                ZILKIdentifier&) {
  return kNotOffered;
}
ZILPResult ZILKDocumentFeatureExporter::GetParameterInfo(const ZILKIdentifier&, ZILKString&,
                                                         ZILKString&, int&) {
  return kNotOffered;
}
ZILPResult ZILKDocumentFeatureExporter::GetNumberOfFeaturedPartEntities(int& count) {
  return None(count);
}
ZILPResult ZILKDocumentFeatureExporter::GetFeaturedPartEntityAt(int, ZILKIdentifier&) {
  return kOutside;
}

const ZILKRepType& ZILKDocumentFeatureImporter::GetType() const {
  // The same type constant as the exporter's, which is what pairs the two classes.
  static const ZILKRepType type(zilk_rep_type::kDocumentFeature);
  return type;
}

ZILPResult ZILKDocumentFeatureImporter::Import(ZILKExportRepresentation* exporter) {
  // Tested apart from the cast, which also gives null for a null input and would report it as an
  // unsupported type.
  if (exporter == nullptr) return zilk_result::kNullArgument;
  // The class of the object decides here, not what its GetType returns. An exporter that only
  // reports the right type is still refused.
  auto* features = dynamic_cast<ZILKDocumentFeatureExporter*>(exporter);
  if (features == nullptr) return zilk_result::kUnsupportedRepType;
  return DoImport(features);
}
