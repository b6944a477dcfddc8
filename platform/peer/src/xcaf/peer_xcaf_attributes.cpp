// ZILKPeerXcafAttributes: reading names, colours and layers out of an XCAF document.
#include "xcaf/peer_xcaf_attributes.h"

#include <Quantity_ColorRGBA.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TopoDS_Iterator.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <set>
#include <utility>
#include <vector>

#include "xcaf/peer_xcaf_names.h"

namespace {

// A layer name that is a whole number keeps that number (IGES levels come through as such
// names); -1 for any other name.
int PxaNumberOfName(const TCollection_ExtendedString& name) {
  const int length = name.Length();
  if (length == 0 || length > 9) return -1;
  int number = 0;
  for (int i = 1; i <= length; ++i) {
    const Standard_ExtCharacter c = name.Value(i);
    if (c < u'0' || c > u'9') return -1;
    number = number * 10 + static_cast<int>(c - u'0');
  }
  return number;
}

bool PxaColour(const Handle(XCAFDoc_ColorTool) & colours, const TDF_Label& label, bool face,
               double* rgba) {
  // A face shows its surface colour first; a body or an edge its general colour.
  const XCAFDoc_ColorType faceOrder[] = {XCAFDoc_ColorSurf, XCAFDoc_ColorGen, XCAFDoc_ColorCurv};
  const XCAFDoc_ColorType otherOrder[] = {XCAFDoc_ColorGen, XCAFDoc_ColorSurf, XCAFDoc_ColorCurv};
  for (const XCAFDoc_ColorType type : face ? faceOrder : otherOrder) {
    Quantity_ColorRGBA colour;
    if (!colours->GetColor(label, type, colour)) continue;
    Standard_Real r = 0, g = 0, b = 0;
    colour.GetRGB().Values(r, g, b, Quantity_TOC_RGB);
    rgba[0] = r;
    rgba[1] = g;
    rgba[2] = b;
    rgba[3] = colour.Alpha();
    return true;
  }
  return false;
}

}  // namespace

void ZILKPeerXcafAttributes::Read(const Handle(TDocStd_Document) & document) {
  records_.clear();
  index_.Clear();
  layers_.clear();
  if (document.IsNull()) return;
  ReadLayers(document);
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  const Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(document->Main());
  const Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(document->Main());
  TDF_LabelSequence labels;
  shapes->GetShapes(labels);
  std::vector<TopoDS_Shape> compounds;
  const auto read = [&](const TDF_Label& label) {
    const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(label);
    ReadLabel(label, shape, colours, layers);
    // A geometric set (a part's free curves and points) hands its label's attributes to its
    // members; an assembly's components are placed through the assembly and keep their own.
    if (!shape.IsNull() && shape.ShapeType() == TopAbs_COMPOUND &&
        !XCAFDoc_ShapeTool::IsAssembly(label)) {
      compounds.push_back(shape);
    }
  };
  for (const TDF_Label& label : labels) {
    read(label);
    TDF_LabelSequence subShapes;
    if (!XCAFDoc_ShapeTool::GetSubShapes(label, subShapes)) continue;
    for (const TDF_Label& sub : subShapes) read(sub);
  }
  // Once every label has said what it says of its own shape: a member's own label wins over its
  // compound's, whichever was read first.
  for (const TopoDS_Shape& compound : compounds) {
    const int* found = index_.Seek(compound);
    if (found != nullptr) PassOn(compound, records_[*found]);
  }
}

void ZILKPeerXcafAttributes::PassOn(const TopoDS_Shape& compound,
                                    const ZILKPeerXcafRecord& record) {
  // Walked with a list of its own, not by recursion: a compound may nest as deep as the file says.
  std::vector<std::pair<TopoDS_Shape, ZILKPeerXcafRecord>> pending{{compound, record}};
  while (!pending.empty()) {
    const auto [shape, from] = std::move(pending.back());
    pending.pop_back();
    int members = 0;
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) ++members;
    // Members come placed by their compound, as the source model's bodies are.
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
      const TopoDS_Shape& member = it.Value();
      const int* own = index_.Seek(member);
      ZILKPeerXcafRecord merged = own != nullptr ? records_[*own] : ZILKPeerXcafRecord();
      if (!merged.hasColour && from.hasColour) {
        merged.hasColour = true;
        for (int i = 0; i < 4; ++i) merged.rgba[i] = from.rgba[i];
      }
      if (merged.layer < 0) merged.layer = from.layer;
      if (!merged.hasName && from.hasName && members == 1) {
        merged.hasName = true;
        merged.name = from.name;
      }
      if (own != nullptr) {
        records_[*own] = merged;
      } else if (merged.hasName || merged.hasColour || merged.layer >= 0) {
        index_.Bind(member, static_cast<int>(records_.size()));
        records_.push_back(merged);
      }
      if (member.ShapeType() == TopAbs_COMPOUND) pending.emplace_back(member, merged);
    }
  }
}

void ZILKPeerXcafAttributes::ReadLayers(const Handle(TDocStd_Document) & document) {
  const Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(document->Main());
  const Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(document->Main());
  TDF_LabelSequence labels;
  layers->GetLayerLabels(labels);
  labels_.clear();
  // Numbered names first, so that a named layer never takes a number a numbered one owns.
  std::set<int> taken;
  std::vector<int> numbers(labels.Length(), -1);
  for (int i = 0; i < labels.Length(); ++i) {
    TCollection_ExtendedString name;
    if (!layers->GetLayer(labels.Value(i + 1), name)) continue;
    const int number = PxaNumberOfName(name);
    if (number >= 0 && taken.insert(number).second) numbers[i] = number;
  }
  int next = 1;
  for (int i = 0; i < labels.Length(); ++i) {
    const TDF_Label& label = labels.Value(i + 1);
    ZILKPeerXcafLayer layer;
    if (numbers[i] < 0) {
      while (taken.count(next) != 0) ++next;
      numbers[i] = next;
      taken.insert(next);
    }
    layer.number = numbers[i];
    TCollection_ExtendedString name;
    if (layers->GetLayer(label, name)) layer.name = PeerXcafText(name);
    layer.hasColour = PxaColour(colours, label, false, layer.rgba);
    layer.visible = layers->IsVisible(label);
    layers_.push_back(layer);
    labels_.push_back(label);
  }
}

void ZILKPeerXcafAttributes::ReadLabel(const TDF_Label& label, const TopoDS_Shape& shape,
                                       const Handle(XCAFDoc_ColorTool) & colours,
                                       const Handle(XCAFDoc_LayerTool) & layers) {
  // A shape met again (under a second label) keeps what its first label says.
  if (shape.IsNull() || index_.IsBound(shape)) return;
  ZILKPeerXcafRecord record;
  record.hasName = PeerXcafName(label, record.name);
  record.hasColour = PxaColour(colours, label, shape.ShapeType() == TopAbs_FACE, record.rgba);
  TDF_LabelSequence onLayers;
  if (layers->GetLayers(label, onLayers)) {
    for (const TDF_Label& layer : onLayers) {
      for (size_t i = 0; i < labels_.size() && record.layer < 0; ++i) {
        if (labels_[i] == layer) record.layer = layers_[i].number;
      }
      if (record.layer >= 0) break;
    }
  }
  if (!record.hasName && !record.hasColour && record.layer < 0) return;
  index_.Bind(shape, static_cast<int>(records_.size()));
  records_.push_back(record);
}

const ZILKPeerXcafRecord* ZILKPeerXcafAttributes::Find(const TopoDS_Shape& shape) const {
  const int* found = shape.IsNull() ? nullptr : index_.Seek(shape);
  return found ? &records_[*found] : nullptr;
}

const ZILKPeerXcafLayer* ZILKPeerXcafAttributes::FindLayer(int number) const {
  for (const ZILKPeerXcafLayer& layer : layers_) {
    if (layer.number == number) return &layer;
  }
  return nullptr;
}
