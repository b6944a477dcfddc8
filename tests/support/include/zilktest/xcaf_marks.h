// The names, colours and layers a STEP or IGES file carries, as Open CASCADE's XCAF readers find
// them: each shape of the document that carries one (a part, an instance placed in the world, a
// named or coloured face, edge or body of a part) told by its kind, its centre and its amount, so
// that the same entity can be found in another file whatever the order and the tags. A user links
// TKXDESTEP, TKXDEIGES, TKXCAF, TKLCAF, TKCAF and TKCDF.
#pragma once

#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <IGESCAFControl_Reader.hxx>
#include <IGESControl_Controller.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TColStd_HSequenceOfExtendedString.hxx>
#include <TCollection_AsciiString.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace zilktest {

// The name a label carries ("" when none).
inline std::string LabelName(const TDF_Label& label) {
  Handle(TDataStd_Name) name;
  if (label.IsNull() || !label.FindAttribute(TDataStd_Name::GetID(), name)) return "";
  return TCollection_AsciiString(name->Get()).ToCString();
}

// The layers a label is on, in the document's order.
inline std::vector<std::string> LabelLayers(const Handle(XCAFDoc_LayerTool) & layers,
                                            const TDF_Label& label) {
  std::vector<std::string> out;
  Handle(TColStd_HSequenceOfExtendedString) names = new TColStd_HSequenceOfExtendedString;
  if (label.IsNull() || !layers->GetLayers(label, names)) return out;
  for (int i = 1; i <= names->Length(); ++i)
    out.push_back(TCollection_AsciiString(names->Value(i)).ToCString());
  return out;
}

// One shape that carries something.
struct XcafMark {
  TopAbs_ShapeEnum kind = TopAbs_SHAPE;
  double centre[3] = {0, 0, 0};
  double amount = 0.0;  // volume of a solid, area of a face or shell, length of an edge or wire
  TopAbs_ShapeEnum holds = TopAbs_SHAPE;  // what its amount measures: solid, face, edge or vertex
  std::string name;
  bool coloured = false;
  double rgb[3] = {0, 0, 0};
  std::vector<std::string> layers;

  std::string Describe() const {
    std::ostringstream out;
    out << TopAbs::ShapeTypeToString(kind) << " at (" << centre[0] << ", " << centre[1] << ", "
        << centre[2] << ") of " << amount << ": name \"" << name << "\"";
    if (coloured) out << ", colour " << rgb[0] << " " << rgb[1] << " " << rgb[2];
    for (const std::string& layer : layers) out << ", layer \"" << layer << "\"";
    return out.str();
  }
};

// The centre and amount of the shape by its highest dimension; a shape of points alone has the
// mean of its points for centre and no amount.
inline void PlaceMark(const TopoDS_Shape& shape, XcafMark& mark) {
  GProp_GProps props;
  if (TopExp_Explorer(shape, TopAbs_SOLID).More()) {
    mark.holds = TopAbs_SOLID;
    BRepGProp::VolumeProperties(shape, props);
  } else if (TopExp_Explorer(shape, TopAbs_FACE).More()) {
    mark.holds = TopAbs_FACE;
    BRepGProp::SurfaceProperties(shape, props);
  } else if (TopExp_Explorer(shape, TopAbs_EDGE).More()) {
    mark.holds = TopAbs_EDGE;
    BRepGProp::LinearProperties(shape, props);
  } else {
    mark.holds = TopAbs_VERTEX;
    TopTools_IndexedMapOfShape points;
    TopExp::MapShapes(shape, TopAbs_VERTEX, points);
    for (int i = 1; i <= points.Extent(); ++i) {
      const gp_Pnt at = BRep_Tool::Pnt(TopoDS::Vertex(points(i)));
      mark.centre[0] += at.X() / points.Extent();
      mark.centre[1] += at.Y() / points.Extent();
      mark.centre[2] += at.Z() / points.Extent();
    }
    return;
  }
  const gp_Pnt centre = props.CentreOfMass();
  mark.centre[0] = centre.X();
  mark.centre[1] = centre.Y();
  mark.centre[2] = centre.Z();
  mark.amount = props.Mass();
}

// The same place: centres within 1e-4 of the model's size, amounts within 1e-5 relative.
inline bool SamePlace(const XcafMark& a, const XcafMark& b) {
  if (a.kind != b.kind) return false;
  const double size = std::cbrt(std::abs(a.amount)) + 1.0;
  for (int i = 0; i < 3; ++i)
    if (std::abs(a.centre[i] - b.centre[i]) > 1e-4 * size) return false;
  return std::abs(a.amount - b.amount) <= 1e-5 * std::abs(a.amount) + 1e-9;
}

// An XCAF document of a STEP or IGES file read with names, colours and layers (null when the file
// cannot be read). Names are those the file gives: the document names no shape after its kind.
inline Handle(TDocStd_Document) ReadXcaf(const std::string& path) {
  Handle(TDocStd_Document) document;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
  XCAFDoc_ShapeTool::SetAutoNaming(Standard_False);
  const bool iges = path.size() > 4 && (path.substr(path.size() - 4) == ".igs" ||
                                        path.substr(path.size() - 5) == ".iges");
  bool read = false;
  if (iges) {
    IGESControl_Controller::Init();
    IGESCAFControl_Reader reader;
    reader.SetNameMode(true);
    reader.SetColorMode(true);
    reader.SetLayerMode(true);
    read = reader.ReadFile(path.c_str()) == IFSelect_RetDone && reader.Transfer(document);
  } else {
    // Names of faces are read only when asked, and the reader's parameters exist once its
    // controller is set up.
    STEPCAFControl_Controller::Init();
    Interface_Static::SetIVal("read.stepcaf.subshapes.name", 1);
    STEPCAFControl_Reader reader;
    reader.SetNameMode(true);
    reader.SetColorMode(true);
    reader.SetLayerMode(true);
    read = reader.ReadFile(path.c_str()) == IFSelect_RetDone && reader.Transfer(document);
  }
  if (!read) {
    XCAFApp_Application::GetApplication()->Close(document);
    return Handle(TDocStd_Document)();
  }
  return document;
}

inline void CloseXcaf(const Handle(TDocStd_Document) & document) {
  if (!document.IsNull() && document->IsOpened())
    XCAFApp_Application::GetApplication()->Close(document);
}

namespace xcaf_marks_detail {

inline void MarkLabel(const Handle(XCAFDoc_ShapeTool) & shapes,
                      const Handle(XCAFDoc_ColorTool) & colours,
                      const Handle(XCAFDoc_LayerTool) & layers, const TDF_Label& label,
                      const TopLoc_Location& place, std::vector<XcafMark>& marks) {
  const TopoDS_Shape shape = shapes->GetShape(label);
  if (shape.IsNull()) return;
  XcafMark mark;
  mark.kind = shape.ShapeType();
  mark.name = LabelName(label);
  Quantity_Color colour;
  for (XCAFDoc_ColorType type : {XCAFDoc_ColorGen, XCAFDoc_ColorSurf, XCAFDoc_ColorCurv}) {
    if (mark.coloured || !colours->GetColor(label, type, colour)) continue;
    mark.coloured = true;
    mark.rgb[0] = colour.Red();
    mark.rgb[1] = colour.Green();
    mark.rgb[2] = colour.Blue();
  }
  mark.layers = LabelLayers(layers, label);
  if (!mark.name.empty() || mark.coloured || !mark.layers.empty()) {
    PlaceMark(shape.Moved(place), mark);
    marks.push_back(mark);
  }
}

inline void MarkShape(const Handle(XCAFDoc_ShapeTool) & shapes,
                      const Handle(XCAFDoc_ColorTool) & colours,
                      const Handle(XCAFDoc_LayerTool) & layers, const TDF_Label& label,
                      const TopLoc_Location& place, std::vector<XcafMark>& marks) {
  if (XCAFDoc_ShapeTool::IsAssembly(label)) {
    TDF_LabelSequence components;
    XCAFDoc_ShapeTool::GetComponents(label, components);
    for (int i = 1; i <= components.Length(); ++i) {
      const TDF_Label component = components.Value(i);
      const TopLoc_Location at = place * XCAFDoc_ShapeTool::GetLocation(component);
      // An instance carries its own marks, placed.
      TDF_Label referred;
      if (!XCAFDoc_ShapeTool::GetReferredShape(component, referred)) continue;
      if (XCAFDoc_ShapeTool::IsAssembly(referred)) {
        MarkShape(shapes, colours, layers, referred, at, marks);
        continue;
      }
      MarkLabel(shapes, colours, layers, component, place, marks);
      MarkShape(shapes, colours, layers, referred, at, marks);
    }
    return;
  }
  MarkLabel(shapes, colours, layers, label, place, marks);
  TDF_LabelSequence subshapes;
  XCAFDoc_ShapeTool::GetSubShapes(label, subshapes);
  for (int i = 1; i <= subshapes.Length(); ++i)
    MarkLabel(shapes, colours, layers, subshapes.Value(i), place, marks);
}

}  // namespace xcaf_marks_detail

// Every shape of the document that carries a name, a colour or a layer, placed in the world.
inline std::vector<XcafMark> MarksOf(const Handle(TDocStd_Document) & document) {
  std::vector<XcafMark> marks;
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  const Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(document->Main());
  const Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(document->Main());
  TDF_LabelSequence free;
  shapes->GetFreeShapes(free);
  for (int i = 1; i <= free.Length(); ++i)
    xcaf_marks_detail::MarkShape(shapes, colours, layers, free.Value(i), TopLoc_Location(), marks);
  return marks;
}

// The marks of the STEP file at `path`, as the XCAF reader finds them; none (reported) when it
// cannot read the file.
inline std::vector<XcafMark> MarksOfStepFile(const std::string& path) {
  const Handle(TDocStd_Document) document = ReadXcaf(path);
  EXPECT_FALSE(document.IsNull()) << "Open CASCADE cannot read " << path;
  if (document.IsNull()) return {};
  std::vector<XcafMark> marks = MarksOf(document);
  CloseXcaf(document);
  return marks;
}

// What of `wanted` `found` lacks, one line each: every name, colour and layer on a shape of the
// same kind and place. With `layers` false layers are left out.
inline std::vector<std::string> MissingMarks(const std::vector<XcafMark>& wanted,
                                             const std::vector<XcafMark>& found, bool layers) {
  std::vector<std::string> missing;
  for (const XcafMark& want : wanted) {
    if (want.name.empty() && !want.coloured && (!layers || want.layers.empty())) continue;
    bool met = false;
    for (const XcafMark& got : found) {
      if (!SamePlace(want, got) || got.name != want.name) continue;
      if (want.coloured &&
          (!got.coloured || std::abs(got.rgb[0] - want.rgb[0]) > 1e-6 ||
           std::abs(got.rgb[1] - want.rgb[1]) > 1e-6 || std::abs(got.rgb[2] - want.rgb[2]) > 1e-6))
        continue;
      if (layers && got.layers != want.layers) continue;
      met = true;
    }
    if (!met) missing.push_back(want.Describe());
  }
  return missing;
}

}  // namespace zilktest
