// ZILKPeerAttributeExporter: answers from the XCAF tables of the source document.
#include "zilkpeer/zilk_peer_attribute_exporter.h"

#include <Standard_Failure.hxx>
#include <utility>

#include "xcaf/peer_xcaf_model.h"

namespace {
// The toolkit's code for an attribute that the entity does not carry.
constexpr uint32_t kPaeNotAvailable = zilk_result::kNullArgument;
}  // namespace

// The model is shared and lives as long as this exporter does, but the resolver is only borrowed
// through a raw pointer, so it has to outlive the exporter. Either may be null: queries by entity
// then answer that the attribute is not available.
ZILKPeerAttributeExporter::ZILKPeerAttributeExporter(std::shared_ptr<const ZILKPeerXcafModel> model,
                                                     const ZILKPeerShapeResolver* shapes)
    : model_(std::move(model)), shapes_(shapes) {}

ZILKPeerAttributeExporter::~ZILKPeerAttributeExporter() = default;

// Goes from the entity to its shape through the resolver, then from the shape to its record in the
// model's table. Null stands for every way of having no record, so callers need a single test.
const ZILKPeerXcafRecord* ZILKPeerAttributeExporter::Find(const ZILKIdentifier& entity) const {
  if (!model_ || shapes_ == nullptr || !entity.IsValid()) return nullptr;
  TopoDS_Shape shape;
  // An engine exception while resolving the shape counts as an entity without attributes, and does
  // not pass out through the result codes of the queries.
  try {
    if (!shapes_->ShapeOf(entity, shape)) return nullptr;
  } catch (const Standard_Failure&) {
    return nullptr;
  }
  return model_->attributes.Find(shape);
}

// A negative number means no layer, whether the record is missing or holds a negative layer
// itself; 0 is a layer like the others.
int ZILKPeerAttributeExporter::LayerOf(const ZILKIdentifier& entity) const {
  const ZILKPeerXcafRecord* record = Find(entity);
  return record ? record->layer : -1;
}

ZILPResult ZILKPeerAttributeExporter::GetColor(const ZILKIdentifier& entity, double* rgba) {
  const ZILKPeerXcafRecord* record = Find(entity);
  // All checks come before the first write, so the caller's four values stay untouched on failure.
  if (rgba == nullptr || record == nullptr || !record->hasColour) return kPaeNotAvailable;
  for (int i = 0; i < 4; ++i) rgba[i] = record->rgba[i];
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerAttributeExporter::GetLayer(const ZILKIdentifier& entity, int& layer) {
  const int number = LayerOf(entity);
  if (number < 0) return kPaeNotAvailable;
  layer = number;
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerAttributeExporter::GetName(const ZILKIdentifier& entity, ZILKString& name) {
  const ZILKPeerXcafRecord* record = Find(entity);
  if (record == nullptr || !record->hasName) return kPaeNotAvailable;
  name = record->name;
  return zilk_result::kSuccess;
}

// Queries by layer number need the model alone and work without a resolver.
ZILPResult ZILKPeerAttributeExporter::GetLayerColor(int layer, double* rgba) const {
  const ZILKPeerXcafLayer* found = model_ ? model_->attributes.FindLayer(layer) : nullptr;
  if (rgba == nullptr || found == nullptr || !found->hasColour) return kPaeNotAvailable;
  for (int i = 0; i < 4; ++i) rgba[i] = found->rgba[i];
  return zilk_result::kSuccess;
}

// Answers the colour of the entity's layer, not its own: an entity on layer 3 gets what layer 3
// holds, even where GetColor has a different answer.
ZILPResult ZILKPeerAttributeExporter::GetLayerColor(const ZILKIdentifier& entity,
                                                    double* rgba) const {
  const int number = LayerOf(entity);
  return number < 0 ? ZILPResult(kPaeNotAvailable) : GetLayerColor(number, rgba);
}

// Unlike the colour, the name has no flag to test: a layer that is found succeeds even if its name
// is empty.
ZILPResult ZILKPeerAttributeExporter::GetLayerName(int layer, ZILKString& name) const {
  const ZILKPeerXcafLayer* found = model_ ? model_->attributes.FindLayer(layer) : nullptr;
  if (found == nullptr) return kPaeNotAvailable;
  name = found->name;
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerAttributeExporter::GetLayerName(const ZILKIdentifier& entity,
                                                   ZILKString& name) const {
  const int number = LayerOf(entity);
  return number < 0 ? ZILPResult(kPaeNotAvailable) : GetLayerName(number, name);
}

// Success here says only that the layer exists.
ZILPResult ZILKPeerAttributeExporter::GetLayerState(int layer, bool& current) const {
  const ZILKPeerXcafLayer* found = model_ ? model_->attributes.FindLayer(layer) : nullptr;
  if (found == nullptr) return kPaeNotAvailable;
  // A file keeps no current layer.
  current = false;
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerAttributeExporter::GetLayerState(const ZILKIdentifier& entity,
                                                    bool& current) const {
  const int number = LayerOf(entity);
  return number < 0 ? ZILPResult(kPaeNotAvailable) : GetLayerState(number, current);
}
