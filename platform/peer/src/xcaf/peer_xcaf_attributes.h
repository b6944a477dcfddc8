// ZILKPeerXcafAttributes: the names, colours and layers that an XCAF document puts on its shapes
// and on their faces, edges and vertices, read once into tables keyed by shape, and the document's
// layers with the numbers the attribute exporter hands out for them.
#pragma once

#include <NCollection_DataMap.hxx>
#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <vector>

#include "zilkbase/zilk_string.h"

// What the document says of one shape; what it does not say stays unset.
struct ZILKPeerXcafRecord {
  bool hasName = false;
  ZILKString name;
  bool hasColour = false;
  double rgba[4] = {0, 0, 0, 1};
  int layer = -1;  // the number of the shape's first layer; -1 without layer
};

struct ZILKPeerXcafLayer {
  int number = 0;
  ZILKString name;
  bool hasColour = false;
  double rgba[4] = {0, 0, 0, 1};
  bool visible = true;
};

class ZILKPeerXcafAttributes {
 public:
  // Reads every shape label of the document with its sub-shape labels, and the layer table.
  // What a compound's label says holds for its members, which are bodies of their own in the
  // source (a free curve or point comes as a compound of one edge or vertex): a member takes
  // the compound's colour and layer where it has none of its own, and its name when it is the
  // compound's only member. A null document leaves the tables empty. The engine's exceptions are
  // the caller's to catch.
  void Read(const Handle(TDocStd_Document) & document);

  // The record of a shape, found by its shape and location (not its orientation); null when the
  // document says nothing of it.
  const ZILKPeerXcafRecord* Find(const TopoDS_Shape& shape) const;

  // A layer by its number; null when there is none.
  const ZILKPeerXcafLayer* FindLayer(int number) const;
  const std::vector<ZILKPeerXcafLayer>& Layers() const { return layers_; }

 private:
  void ReadLayers(const Handle(TDocStd_Document) & document);
  void ReadLabel(const TDF_Label& label, const TopoDS_Shape& shape,
                 const Handle(XCAFDoc_ColorTool) & colours,
                 const Handle(XCAFDoc_LayerTool) & layers);
  void PassOn(const TopoDS_Shape& compound, const ZILKPeerXcafRecord& record);

  std::vector<ZILKPeerXcafRecord> records_;
  NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> index_;
  std::vector<ZILKPeerXcafLayer> layers_;
  std::vector<TDF_Label> labels_;  // the layers' labels, in the order of layers_
};
