// The scripted document-feature exporter: answers from its script, by index and identifier.
#include "zilktest/scripted_docfeature.h"

#include <utility>

#include "gk/zilkaffine3d.h"

namespace zilktest {

namespace {
// The common answer when an index or identifier names nothing in the script. The layer attributes
// below answer kNullArgument instead.
constexpr ZILPResult Outside() {
  return ZILPResult(zilk_result::kFailure);
}

// Stores a plain number in the identifier's pointer slot. It points at nothing and must not be
// dereferenced; SystemOf, NoteOf and ParameterOf read it back as a number.
ZILKIdentifier Carrying(uintptr_t value) {
  ZILKIdentifier id;
  id.SetEntity(reinterpret_cast<const void*>(value));
  return id;
}

// Looks up a one-based number, so that 0 can stand for no entity: 1 gives list[0], while 0 and
// size + 1 give null. The result points into the list and lasts as long as the list is left
// unchanged.
template <class T>
const T* At(const std::vector<T>& list, uintptr_t oneBased) {
  return oneBased >= 1 && oneBased <= list.size() ? &list[oneBased - 1] : nullptr;
}
}  // namespace

const SourceLayer* ScriptedLayerAttributes::Find(int layer) const {
  const auto found = layers_.find(layer);
  return found == layers_.end() ? nullptr : &found->second;
}
// The caller's rgba needs room for four doubles. An unknown layer, a layer without a colour and a
// null buffer get the same kNullArgument, and nothing is written.
ZILPResult ScriptedLayerAttributes::GetLayerColor(int layer, double* rgba) const {
  const SourceLayer* l = Find(layer);
  if (l == nullptr || !l->colour || rgba == nullptr) return zilk_result::kNullArgument;
  for (int i = 0; i < 4; ++i) rgba[i] = (*l->colour)[i];
  return zilk_result::kSuccess;
}
ZILPResult ScriptedLayerAttributes::GetLayerName(int layer, ZILKString& name) const {
  const SourceLayer* l = Find(layer);
  if (l == nullptr || !l->name) return zilk_result::kNullArgument;
  name = ZILKString(l->name->c_str());
  return zilk_result::kSuccess;
}
// A layer whose state was left unset is reported as an error, which keeps it distinct from a layer
// that is set to not current.
ZILPResult ScriptedLayerAttributes::GetLayerState(int layer, bool& current) const {
  const SourceLayer* l = Find(layer);
  if (l == nullptr || !l->current) return zilk_result::kNullArgument;
  current = *l->current;
  return zilk_result::kSuccess;
}

// The script is moved into script_ before attributes_ reads its layers from there, because the
// parameter is empty-handed after the move. This relies on script_ being declared ahead of
// attributes_ in the class.
ScriptedDocFeatureExporter::ScriptedDocFeatureExporter(ZILKDocument* document,
                                                       DocFeatureScript script)
    : ZILKDocumentFeatureExporter(document),
      script_(std::move(script)),
      attributes_(script_.layers) {}

// Hands out the address of a member, so the caller must not delete it or use it after this
// exporter is gone.
ZILPResult ScriptedDocFeatureExporter::GetAttributeExporter(ZILKAttributeExporter*& exporter) {
  exporter = &attributes_;
  return zilk_result::kSuccess;
}

// Systems and notes are both numbered from 1 and the value holds no kind, so an identifier has to
// go back to the calls for the kind that issued it.
const ScriptedCoordinateSystem* ScriptedDocFeatureExporter::SystemOf(
    const ZILKIdentifier& id) const {
  return At(script_.systems, id.GetEntityValue());
}
const ScriptedNote* ScriptedDocFeatureExporter::NoteOf(const ZILKIdentifier& id) const {
  return At(script_.notes, id.GetEntityValue());
}
// Undoes the packing done in GetIthParameterFromNote. The value 2 * stride + 3 divides to note 2
// and leaves parameter 3. A plain note number below the stride divides to note 0, which At
// rejects. The split holds while a note has fewer parameters than the stride.
const ScriptedNoteParameter* ScriptedDocFeatureExporter::ParameterOf(
    const ZILKIdentifier& id) const {
  const uintptr_t v = id.GetEntityValue();
  const ScriptedNote* note = At(script_.notes, v / kScriptedNoteStride);
  return note != nullptr ? At(note->parameters, v % kScriptedNoteStride) : nullptr;
}

ZILPResult ScriptedDocFeatureExporter::GetNumberOfLocalCoordinateSystems(int& count) {
  count = static_cast<int>(script_.systems.size());
  return zilk_result::kSuccess;
}
// Indices count from 0 and identifiers from 1, so index 0 yields the value 1.
ZILPResult ScriptedDocFeatureExporter::GetLocalCoordinateSystemAt(int index,
                                                                  ZILKIdentifier& system) {
  if (index < 0 || index >= static_cast<int>(script_.systems.size())) return Outside();
  system = Carrying(static_cast<uintptr_t>(index) + 1);
  return zilk_result::kSuccess;
}
// The transform holds twelve numbers: nine for the linear part, column by column, then three for
// the translation. Row 1 of column 2 therefore comes from transform[7].
ZILPResult ScriptedDocFeatureExporter::GetMorphFromLocalCoordinateSystem(
    const ZILKIdentifier& system, ZILKMorph3D& morph) {
  const ScriptedCoordinateSystem* s = SystemOf(system);
  if (s == nullptr) return Outside();
  ZILKAffine3D linear;
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row)
      linear.SetElement(row, column, s->transform[column * 3 + row]);
  }
  morph = ZILKMorph3D(linear, ZILKPoint3D(s->transform[9], s->transform[10], s->transform[11]));
  return zilk_result::kSuccess;
}
ZILPResult ScriptedDocFeatureExporter::GetStateFromLocalCoordinateSystem(
    const ZILKIdentifier& system, bool& active) {
  const ScriptedCoordinateSystem* s = SystemOf(system);
  if (s == nullptr) return Outside();
  active = s->active;
  return zilk_result::kSuccess;
}

ZILPResult ScriptedDocFeatureExporter::GetNumberLayerFilters(int& count) {
  count = static_cast<int>(script_.filters.size());
  return zilk_result::kSuccess;
}
// Unlike notes and systems, a filter is handed out as a raw pointer to its script entry. It stays
// valid while this exporter lives and the filter list is not resized.
ZILPResult ScriptedDocFeatureExporter::GetIthLayerFilter(int index, void*& filter) {
  if (index < 0 || index >= static_cast<int>(script_.filters.size())) return Outside();
  filter = &script_.filters[static_cast<size_t>(index)];
  return zilk_result::kSuccess;
}
// The handle is cast straight back to a filter and checked just for null, so it must be one
// obtained from GetIthLayerFilter. It is passed by reference but not changed.
ZILPResult ScriptedDocFeatureExporter::GetNumberOfLayersInLayerFilter(void*& filter, int& count) {
  if (filter == nullptr) return Outside();
  count = static_cast<int>(static_cast<ScriptedLayerFilter*>(filter)->layers.size());
  return zilk_result::kSuccess;
}
ZILPResult ScriptedDocFeatureExporter::GetIthLayerInLayerFilter(void* filter, int index,
                                                                int& layer) {
  // The handle is tested before the list is taken from it, since the index check needs that list's
  // size.
  if (filter == nullptr) return Outside();
  const std::vector<int>& layers = static_cast<ScriptedLayerFilter*>(filter)->layers;
  if (index < 0 || index >= static_cast<int>(layers.size())) return Outside();
  layer = layers[static_cast<size_t>(index)];
  return zilk_result::kSuccess;
}
ZILPResult ScriptedDocFeatureExporter::GetLayerFilterType(void* filter,
                                                          ZILK_LayerFilterType& type) {
  if (filter == nullptr) return Outside();
  type = static_cast<ScriptedLayerFilter*>(filter)->type;
  return zilk_result::kSuccess;
}
ZILPResult ScriptedDocFeatureExporter::GetLayerFilterName(void* filter, ZILKString& name) {
  if (filter == nullptr) return Outside();
  name = ZILKString(static_cast<ScriptedLayerFilter*>(filter)->name.c_str());
  return zilk_result::kSuccess;
}
ZILPResult ScriptedDocFeatureExporter::GetIsLayerFilterCurrent(void* filter, bool& current) {
  if (filter == nullptr) return Outside();
  current = static_cast<ScriptedLayerFilter*>(filter)->current;
  return zilk_result::kSuccess;
}

ZILPResult ScriptedDocFeatureExporter::GetNumberOfNotes(int& count) {
  count = static_cast<int>(script_.notes.size());
  return zilk_result::kSuccess;
}
// Issues the one-based note number that NoteOf resolves and that GetIthParameterFromNote builds
// parameter identifiers on.
ZILPResult ScriptedDocFeatureExporter::GetIthNote(int index, ZILKIdentifier& note) {
  if (index < 0 || index >= static_cast<int>(script_.notes.size())) return Outside();
  note = Carrying(static_cast<uintptr_t>(index) + 1);
  return zilk_result::kSuccess;
}
ZILPResult ScriptedDocFeatureExporter::GetNameOfNote(const ZILKIdentifier& note, ZILKString& name) {
  const ScriptedNote* n = NoteOf(note);
  if (n == nullptr) return Outside();
  name = ZILKString(n->name.c_str());
  return zilk_result::kSuccess;
}
ZILPResult ScriptedDocFeatureExporter::GetNumberOfParametersInNote(const ZILKIdentifier& note,
                                                                   int& count) {
  const ScriptedNote* n = NoteOf(note);
  if (n == nullptr) return Outside();
  count = static_cast<int>(n->parameters.size());
  return zilk_result::kSuccess;
}
ZILPResult ScriptedDocFeatureExporter::GetIthParameterFromNote(const ZILKIdentifier& note,
                                                               int index,
                                                               ZILKIdentifier& parameter) {
  const ScriptedNote* n = NoteOf(note);
  // The null test comes first so that the parameter count is not read from a note that was not
  // found.
  if (n == nullptr || index < 0 || index >= static_cast<int>(n->parameters.size())) {
    return Outside();
  }
  // Packs the note's one-based number and the parameter's one-based number into one value. Index 2
  // of note 2 gives 2 * stride + 3, which ParameterOf takes apart again.
  parameter =
      Carrying(note.GetEntityValue() * kScriptedNoteStride + static_cast<uintptr_t>(index) + 1);
  return zilk_result::kSuccess;
}
// The value is returned as text whatever its type; valueType passes on the script's type number
// unconverted. On failure the three outputs keep what they held.
ZILPResult ScriptedDocFeatureExporter::GetParameterInfo(const ZILKIdentifier& parameter,
                                                        ZILKString& name, ZILKString& value,
                                                        int& valueType) {
  const ScriptedNoteParameter* p = ParameterOf(parameter);
  if (p == nullptr) return Outside();
  name = ZILKString(p->name.c_str());
  value = ZILKString(p->value.c_str());
  valueType = p->type;
  return zilk_result::kSuccess;
}

}  // namespace zilktest
