// ZILKPeerSourceShapes: identifiers of the source model to its shapes.
#include "xcaf/peer_source_shapes.h"

#include "source/peer_source_model.h"

// Turns an identifier's entity value into a shape in two steps. The value is decoded into a kind
// and an index, and the model's Find must accept all three before the index reaches a table. The
// kind then picks the table to read; a kind without a case answers false and leaves the caller's
// shape as it was.
bool ZILKPeerSourceShapes::ShapeOf(const ZILKIdentifier& entity, TopoDS_Shape& shape) const {
  ZILKPeerSourceKind kind;
  int index = 0;
  const uintptr_t value = entity.GetEntityValue();
  if (!PeerSourceDecode(value, kind, index) || !model_.Find(value, kind, index)) return false;
  switch (kind) {
    case ZILKPeerSourceKind::kBody:
      shape = model_.Bodies()[index].shape;
      return true;
    case ZILKPeerSourceKind::kLump:
      shape = model_.Lumps()[index].solid;
      return true;
    case ZILKPeerSourceKind::kShell:
      shape = model_.Shells()[index].shape;
      return true;
    case ZILKPeerSourceKind::kFace:
      shape = model_.Faces()[index].face;
      return true;
    case ZILKPeerSourceKind::kWire:
      shape = model_.Wires()[index].shape;
      return true;
    case ZILKPeerSourceKind::kEdge:
      shape = model_.Edges()[index].edge;
      return true;
    case ZILKPeerSourceKind::kVertex:
      shape = model_.VertexAt(index);
      return true;
    default:
      return false;
  }
}
