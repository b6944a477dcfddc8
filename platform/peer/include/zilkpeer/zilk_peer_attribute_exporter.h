// ZILKPeerAttributeExporter: the names, colours and layers of a peer source document's bodies
// and faces (and of any other entity the document's XCAF data names), and the details of its
// layers. Layers are numbered as the document's layer table is read: a layer whose name is a
// whole number keeps that number, the others take the free numbers from 1 in table order. No
// layer of a file is the current one.
#pragma once

#include <memory>

#include "dravo/zilk_attribute_exporter.h"
#include "zilkpeer/zilkpeer_export.h"

class ZILKPeerShapeResolver;
struct ZILKPeerXcafModel;
struct ZILKPeerXcafRecord;

class ZILKPEER_API ZILKPeerAttributeExporter : public ZILKKTRAttributeExporter {
 public:
  // Reads the tables of `model` (shared, may be null: nothing is available) through `shapes`
  // (not owned, may be null; it must outlive the exporter).
  ZILKPeerAttributeExporter(std::shared_ptr<const ZILKPeerXcafModel> model,
                            const ZILKPeerShapeResolver* shapes);
  ~ZILKPeerAttributeExporter() override;

  // What the entity does not carry, or an entity the source does not know, answers
  // kNullArgument with the output untouched.
  [[nodiscard]] ZILPResult GetColor(const ZILKIdentifier& entity, double* rgba) override;
  [[nodiscard]] ZILPResult GetLayer(const ZILKIdentifier& entity, int& layer) override;
  [[nodiscard]] ZILPResult GetName(const ZILKIdentifier& entity, ZILKString& name) override;

  // Layer details, by number or by the entity's layer: kNullArgument for a layer the document
  // does not have, or a colour the layer does not carry.
  [[nodiscard]] ZILPResult GetLayerColor(int layer, double* rgba) const override;
  [[nodiscard]] ZILPResult GetLayerColor(const ZILKIdentifier& entity, double* rgba) const override;
  [[nodiscard]] ZILPResult GetLayerName(int layer, ZILKString& name) const override;
  [[nodiscard]] ZILPResult GetLayerName(const ZILKIdentifier& entity,
                                        ZILKString& name) const override;
  [[nodiscard]] ZILPResult GetLayerState(int layer, bool& current) const override;
  [[nodiscard]] ZILPResult GetLayerState(const ZILKIdentifier& entity,
                                         bool& current) const override;

 private:
  const ZILKPeerXcafRecord* Find(const ZILKIdentifier& entity) const;
  int LayerOf(const ZILKIdentifier& entity) const;

  std::shared_ptr<const ZILKPeerXcafModel> model_;
  const ZILKPeerShapeResolver* shapes_ = nullptr;
};
