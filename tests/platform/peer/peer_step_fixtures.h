// STEP files made in code for the reading tests: a part with semantic PMI (a dimension, a
// geometric tolerance and a datum on its faces) and coloured faces, written by the engine's XCAF
// writer; the item of a kind the engine does not read that some systems' files put among a part's
// representation items; a chain of assemblies many levels deep, its first level written by the
// XCAF writer and the levels above it appended to the text.
#pragma once

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <XCAFDimTolObjects_DatumObject.hxx>
#include <XCAFDimTolObjects_DimensionObject.hxx>
#include <XCAFDimTolObjects_GeomToleranceObject.hxx>
#include <XCAFDoc_Datum.hxx>
#include <XCAFDoc_DimTolTool.hxx>
#include <XCAFDoc_Dimension.hxx>
#include <XCAFDoc_GeomTolerance.hxx>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "peer_xcaf_fixture.h"

namespace peer_step {

// ---- A part with semantic PMI

// The part: a 10 x 20 x 30 box "Bracket", grey, whose first face is "Datum face" (red, datum A),
// its second green; a linear distance between the two, a perpendicularity on the third face.
constexpr double kPmiVolume = 10.0 * 20.0 * 30.0;

inline Handle(TDocStd_Document) MakePmiPart() {
  const Handle(TDocStd_Document) document = peer_xcaf::NewDocument();
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  const Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(document->Main());
  const Handle(XCAFDoc_DimTolTool) pmi = XCAFDoc_DocumentTool::DimTolTool(document->Main());
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 20, 30).Shape();
  const TDF_Label part = shapes->AddShape(box, Standard_False);
  peer_xcaf::Name(part, "Bracket");
  peer_xcaf::Colour(colours, part, 0.5, 0.5, 0.5, XCAFDoc_ColorGen);
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(box, TopAbs_FACE, faces);
  const TDF_Label first = shapes->AddSubShape(part, faces(1));
  const TDF_Label second = shapes->AddSubShape(part, faces(2));
  const TDF_Label third = shapes->AddSubShape(part, faces(3));
  peer_xcaf::Name(first, "Datum face");
  peer_xcaf::Colour(colours, first, 1, 0, 0, XCAFDoc_ColorSurf);
  peer_xcaf::Colour(colours, second, 0, 1, 0, XCAFDoc_ColorSurf);

  const TDF_Label dimension = pmi->AddDimension();
  pmi->SetDimension(first, second, dimension);
  Handle(XCAFDimTolObjects_DimensionObject) distance = new XCAFDimTolObjects_DimensionObject();
  distance->SetType(XCAFDimTolObjects_DimensionType_Location_LinearDistance);
  distance->SetValue(10.0);
  distance->SetUpperTolValue(0.1);
  distance->SetLowerTolValue(-0.1);
  Handle(XCAFDoc_Dimension) dimensionAttribute;
  if (dimension.FindAttribute(XCAFDoc_Dimension::GetID(), dimensionAttribute)) {
    dimensionAttribute->SetObject(distance);
  }

  const TDF_Label tolerance = pmi->AddGeomTolerance();
  pmi->SetGeomTolerance(third, tolerance);
  Handle(XCAFDimTolObjects_GeomToleranceObject) perpendicular =
      new XCAFDimTolObjects_GeomToleranceObject();
  perpendicular->SetType(XCAFDimTolObjects_GeomToleranceType_Perpendicularity);
  perpendicular->SetValue(0.05);
  Handle(XCAFDoc_GeomTolerance) toleranceAttribute;
  if (tolerance.FindAttribute(XCAFDoc_GeomTolerance::GetID(), toleranceAttribute)) {
    toleranceAttribute->SetObject(perpendicular);
  }

  const TDF_Label datum = pmi->AddDatum();
  TDF_LabelSequence datumFaces;
  datumFaces.Append(first);
  pmi->SetDatum(datumFaces, datum);
  Handle(XCAFDimTolObjects_DatumObject) a = new XCAFDimTolObjects_DatumObject();
  a->SetName(new TCollection_HAsciiString("A"));
  Handle(XCAFDoc_Datum) datumAttribute;
  if (datum.FindAttribute(XCAFDoc_Datum::GetID(), datumAttribute)) datumAttribute->SetObject(a);
  pmi->SetDatumToGeomTol(datum, tolerance);
  return document;
}

// Writes the PMI part as AP242 (the schema of semantic PMI), names of faces included; the
// writer's schema is set back afterwards.
inline bool WritePmiPart(const std::string& path) {
  STEPCAFControl_Controller::Init();
  const int schema = Interface_Static::IVal("write.step.schema");
  Interface_Static::SetIVal("write.step.schema", 5);
  const Handle(TDocStd_Document) document = MakePmiPart();
  Handle(TDocStd_Document) writing = document;
  bool written = false;
  {
    const Handle(Message_Messenger) messenger = Message::DefaultMessenger();
    const Message_SequenceOfPrinters printers = messenger->Printers();
    messenger->ChangePrinters().Clear();
    Interface_Static::SetIVal("write.stepcaf.subshapes.name", 1);
    STEPCAFControl_Writer writer;
    writer.SetNameMode(true);
    writer.SetColorMode(true);
    writer.SetDimTolMode(true);
    written = writer.Transfer(writing, STEPControl_AsIs) &&
              writer.Write(path.c_str()) == IFSelect_RetDone;
    messenger->ChangePrinters() = printers;
  }
  peer_xcaf::Close(document);
  Interface_Static::SetIVal("write.step.schema", schema);
  return written;
}

// ---- Editing STEP texts

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The entities of a STEP text's data section, each "#id = ..." without its ';' (the texts made
// here hold no ';' in their strings).
inline std::vector<std::string> Entities(const std::string& text) {
  std::vector<std::string> entities;
  const size_t end = text.rfind("ENDSEC;");
  for (size_t at = text.find("DATA;") + 5; at < end;) {
    const size_t semicolon = text.find(';', at);
    if (semicolon == std::string::npos || semicolon > end) break;
    entities.push_back(text.substr(at, semicolon - at));
    at = semicolon + 1;
  }
  return entities;
}

// The references of an entity in order, its own number first.
inline std::vector<int> References(const std::string& entity) {
  std::vector<int> references;
  for (size_t at = entity.find('#'); at != std::string::npos; at = entity.find('#', at)) {
    references.push_back(std::stoi(entity.substr(++at)));
  }
  return references;
}

// The references of the first entity of `kind` that refers to `to` (any when 0) and holds
// `holding`; empty when there is none.
inline std::vector<int> Find(const std::vector<std::string>& entities, const std::string& kind,
                             int to, const std::string& holding = "") {
  for (const std::string& entity : entities) {
    if (entity.find("= " + kind + "(") == std::string::npos) continue;
    if (!holding.empty() && entity.find(holding) == std::string::npos) continue;
    const std::vector<int> references = References(entity);
    for (size_t i = 1; i < references.size(); ++i) {
      if (to == 0 || references[i] == to) return references;
    }
  }
  return {};
}

// Puts an item of a kind the engine's reader does not know (a tessellated shell, which later
// editions of the schema carry) among the items of the file's B-rep representation: the reader
// leaves a hole in the list where it stands. False when the file has no such representation.
inline bool AddUnreadItem(const std::string& path) {
  std::string text = ReadText(path);
  const std::vector<int> representation =
      Find(Entities(text), "ADVANCED_BREP_SHAPE_REPRESENTATION", 0);
  if (representation.size() < 3) return false;
  const std::string items = "#" + std::to_string(representation[representation.size() - 2]) + ")";
  const size_t at = text.find("#" + std::to_string(representation[0]) + " = ");
  const size_t item = text.find(items, at);
  if (at == std::string::npos || item == std::string::npos) return false;
  text.insert(item + items.size() - 1, ",#99999");
  text.insert(text.rfind("ENDSEC;"), "#99999 = TESSELLATED_SHELL('',(),$);\n");
  WriteText(path, text);
  return true;
}

// Points the `nth` reference (from 0, after the entity's own number) of the first entity of
// `kind` at an item of a kind the engine does not read, leaving a hole there once read. False
// when there is no such entity.
inline bool PointAtUnreadItem(const std::string& path, const std::string& kind, size_t nth) {
  std::string text = ReadText(path);
  const std::vector<int> entity = Find(Entities(text), kind, 0);
  if (entity.size() < nth + 2) return false;
  const size_t at = text.find("#" + std::to_string(entity[0]) + " = " + kind + "(");
  if (at == std::string::npos) return false;
  size_t reference = text.find('#', at + 1);
  for (size_t i = 0; i < nth && reference != std::string::npos; ++i) {
    reference = text.find('#', reference + 1);
  }
  if (reference == std::string::npos) return false;
  const std::string old = "#" + std::to_string(entity[nth + 1]);
  text.replace(reference, old.size(), "#99999");
  text.insert(text.rfind("ENDSEC;"), "#99999 = TESSELLATED_SHELL('',(),$);\n");
  WriteText(path, text);
  return true;
}

// ---- A deep chain of assemblies

// "Level-0" places the box "Leaf", each "Level-k" places "Level-(k-1)" (its instance named
// "Level-(k-1)-1"), up to "Level-(levels-1)": `levels` assemblies deep. A sphere "Loose" stands
// beside the chain.
inline bool WriteChain(const std::string& path, int levels) {
  {
    const Handle(TDocStd_Document) document = peer_xcaf::NewDocument();
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    const TDF_Label leaf = shapes->AddShape(BRepPrimAPI_MakeBox(1, 2, 3).Shape(), Standard_False);
    peer_xcaf::Name(leaf, "Leaf");
    const TDF_Label first = shapes->NewShape();
    peer_xcaf::Name(first, "Level-0");
    peer_xcaf::Name(shapes->AddComponent(first, leaf, TopLoc_Location()), "Leaf-1");
    shapes->UpdateAssemblies();
    const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, -10), 2).Shape();
    peer_xcaf::Name(shapes->AddShape(sphere, Standard_False), "Loose");
    const bool written = peer_xcaf::WriteStep(document, path);
    peer_xcaf::Close(document);
    if (!written) return false;
  }
  std::string text = ReadText(path);
  const std::vector<std::string> entities = Entities(text);
  const std::vector<int> product = Find(entities, "PRODUCT", 0, "'Level-0'");
  if (product.size() < 2) return false;
  const std::vector<int> formation = Find(entities, "PRODUCT_DEFINITION_FORMATION", product[0]);
  if (formation.empty()) return false;
  const std::vector<int> definition = Find(entities, "PRODUCT_DEFINITION", formation[0]);
  if (definition.size() < 3) return false;
  const std::vector<int> shape = Find(entities, "PRODUCT_DEFINITION_SHAPE", definition[0]);
  if (shape.empty()) return false;
  const std::vector<int> used = Find(entities, "SHAPE_DEFINITION_REPRESENTATION", shape[0]);
  if (used.size() < 3) return false;
  const std::vector<int> representation =
      Find(entities, "SHAPE_REPRESENTATION", 0, "#" + std::to_string(used[2]) + " =");
  if (representation.size() < 3) return false;
  int next = 0;
  for (const std::string& entity : entities) {
    const std::vector<int> references = References(entity);
    if (!references.empty()) next = std::max(next, references[0]);
  }
  // The products' and definitions' contexts, the placement and the context of the
  // representations are those of the first level.
  const int context = product[1], definitionContext = definition[2];
  const int axis = representation[1], representationContext = representation.back();
  int below = definition[0], belowRepresentation = representation[0];
  std::string levels_text;
  const auto e = [](int n) { return "#" + std::to_string(n); };
  for (int k = 1; k < levels; ++k) {
    const int p = ++next, f = ++next, d = ++next, s = ++next, r = ++next, sd = ++next, u = ++next,
              us = ++next, t = ++next, rr = ++next, c = ++next;
    const std::string name = "'Level-" + std::to_string(k) + "'";
    const std::string instance = "'Level-" + std::to_string(k - 1) + "-1'";
    levels_text += e(p) + "=PRODUCT(" + name + "," + name + ",''," + "(" + e(context) + "));\n" +
                   e(f) + "=PRODUCT_DEFINITION_FORMATION('',''," + e(p) + ");\n" + e(d) +
                   "=PRODUCT_DEFINITION('design',''," + e(f) + "," + e(definitionContext) + ");\n" +
                   e(s) + "=PRODUCT_DEFINITION_SHAPE(''," + "''," + e(d) + ");\n" + e(r) +
                   "=SHAPE_REPRESENTATION('',(" + e(axis) + ")," + e(representationContext) +
                   ");\n" + e(sd) + "=SHAPE_DEFINITION_REPRESENTATION(" + e(s) + "," + e(r) +
                   ");\n" + e(u) + "=NEXT_ASSEMBLY_USAGE_OCCURRENCE('" + std::to_string(k) + "'," +
                   instance + ",''," + e(d) + "," + e(below) + ",$);\n" + e(us) +
                   "=PRODUCT_DEFINITION_SHAPE('',''," + e(u) + ");\n" + e(t) +
                   "=ITEM_DEFINED_TRANSFORMATION('',''," + e(axis) + "," + e(axis) + ");\n" +
                   e(rr) + "=(REPRESENTATION_RELATIONSHIP('',''," + e(belowRepresentation) + "," +
                   e(r) + ")REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(" + e(t) +
                   ")SHAPE_REPRESENTATION_RELATIONSHIP());\n" + e(c) +
                   "=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(" + e(rr) + "," + e(us) + ");\n";
    below = d;
    belowRepresentation = r;
  }
  text.insert(text.rfind("ENDSEC;"), levels_text);
  WriteText(path, text);
  return true;
}

// A STEP file that holds one point and no shape.
inline void WritePointOnly(const std::string& path) {
  WriteText(path,
            "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
            "FILE_NAME('point','',(''),(''),'','','');\n"
            "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n"
            "#1=CARTESIAN_POINT('',(0.,0.,0.));\nENDSEC;\nEND-ISO-10303-21;\n");
}

}  // namespace peer_step
