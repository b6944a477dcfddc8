// ZILKPeerSourceShapes: the shapes behind the B-rep exporter's identifiers, for the attribute
// exporter.
#pragma once

#include "xcaf/peer_xcaf_model.h"

class ZILKPeerSourceModel;

class ZILKPeerSourceShapes : public ZILKPeerShapeResolver {
 public:
  // `model` is not owned and must outlive the object.
  explicit ZILKPeerSourceShapes(const ZILKPeerSourceModel& model) : model_(model) {}

  // Bodies, lumps, shells, faces, wires, edges and vertices; loops, coedges and acorns carry no
  // attributes of their own and answer false.
  bool ShapeOf(const ZILKIdentifier& entity, TopoDS_Shape& shape) const override;

 private:
  const ZILKPeerSourceModel& model_;
};
