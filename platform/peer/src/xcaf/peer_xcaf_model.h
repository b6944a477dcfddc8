// ZILKPeerXcafModel: what a source document read from an XCAF document keeps of it for the
// attribute and assembly exporters: the document itself, its attribute tables and its assembly
// structure, read once. ZILKPeerShapeResolver: how the attribute exporter turns the B-rep
// exporter's identifiers into the shapes the tables know.
#pragma once

#include <TDocStd_Document.hxx>
#include <TopoDS_Shape.hxx>
#include <memory>

#include "dravo/zilk_identifier.h"
#include "xcaf/peer_xcaf_assembly.h"
#include "xcaf/peer_xcaf_attributes.h"

struct ZILKPeerXcafModel {
  // Reads the tables of `document` (may be null: empty tables). The engine's exceptions are the
  // caller's to catch.
  static std::shared_ptr<ZILKPeerXcafModel> Make(const Handle(TDocStd_Document) & document);

  Handle(TDocStd_Document) document;
  ZILKPeerXcafAttributes attributes;
  ZILKPeerXcafAssembly assembly;
};

class ZILKPeerShapeResolver {
 public:
  virtual ~ZILKPeerShapeResolver() = default;
  // The shape an identifier names, located as the document holds it; false for an identifier
  // the source does not know.
  virtual bool ShapeOf(const ZILKIdentifier& entity, TopoDS_Shape& shape) const = 0;
};
