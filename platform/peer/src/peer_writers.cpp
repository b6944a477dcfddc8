// .brep and STEP writers of the peer document.
#include "peer_writers.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_StepModelType.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_Label.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_ColorType.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "peer_engine_scopes.h"
#include "peer_shapes.h"
#include "peer_step_surfaces.h"
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_file_replacement.h"

namespace {

// Puts a written temporary file in the target's place; a write that failed leaves the target as
// it was.
ZILPResult Publish(bool written, ZILKFileReplacement& replacement) {
  if (!written) return zilk_result::kFileError;
  return replacement.Commit().IsSuccess() ? ZILPResult(zilk_result::kSuccess)
                                          : ZILPResult(zilk_result::kFileError);
}

// The STEP unit name of a length in metres; empty when STEP has none for it.
const char* StepUnit(double metres) {
  struct Unit {
    double metres;
    const char* name;
  };
  static const Unit units[] = {{1e-3, "MM"}, {1e-2, "CM"},     {1.0, "M"},     {1e3, "KM"},
                               {1e-6, "UM"}, {0.0254, "INCH"}, {0.3048, "FT"}, {1609.344, "MI"}};
  for (const Unit& unit : units) {
    if (std::fabs(unit.metres - metres) <= 1e-9 * metres) return unit.name;
  }
  return "";
}

// Puts a body's or a face's name, colour and layer on its label.
void Label(const TDF_Label& label, const ZILKPeerAttributes& attributes, XCAFDoc_ColorType type,
           const Handle(XCAFDoc_ColorTool) & colours, const Handle(XCAFDoc_LayerTool) & layers) {
  if (!attributes.name.empty()) {
    TDataStd_Name::Set(label, TCollection_ExtendedString(attributes.name.c_str(), true));
  }
  if (attributes.hasColour) {
    const Quantity_Color colour(attributes.rgb[0], attributes.rgb[1], attributes.rgb[2],
                                Quantity_TOC_RGB);
    colours->SetColor(label, colour, type);
  }
  if (!attributes.layer.empty()) {
    layers->SetLayer(label, TCollection_ExtendedString(attributes.layer.c_str(), true));
  }
}

// Every definition the root reaches, each once, those it places before it: the writers build each
// from the ones below it without recursion, however deep the structure nests.
std::vector<int> PlacedFirst(const ZILKPeerAssembly& assembly, int root, std::vector<char>& seen) {
  std::vector<int> order;
  if (seen[root] != 0) return order;
  // (definition, next component) pairs; a definition is put in the order once all below it are.
  std::vector<std::pair<int, size_t>> stack{{root, 0}};
  seen[root] = 1;
  while (!stack.empty()) {
    auto& [index, next] = stack.back();
    const std::vector<ZILKPeerComponent>& components = assembly.definitions[index].components;
    if (next == components.size()) {
      order.push_back(index);
      stack.pop_back();
      continue;
    }
    const int below = components[next++].definition;
    if (seen[below] != 0) continue;
    seen[below] = 1;
    stack.emplace_back(below, 0);
  }
  return order;
}

// How many assemblies deep the structure nests, at its deepest.
int NestingDepth(const ZILKPeerAssembly& assembly) {
  std::vector<char> seen(assembly.definitions.size(), 0);
  std::vector<int> depth(assembly.definitions.size(), 0);
  int deepest = 0;
  for (const ZILKPeerComponent& root : assembly.roots) {
    for (const int index : PlacedFirst(assembly, root.definition, seen)) {
      const ZILKPeerDefinition& definition = assembly.definitions[index];
      int below = 0;
      for (const ZILKPeerComponent& component : definition.components) {
        below = std::max(below, depth[component.definition]);
      }
      depth[index] = below + (definition.assembly ? 1 : 0);
    }
    deepest = std::max(deepest, depth[root.definition]);
  }
  return deepest;
}

// The shapes of the definitions: a part's body (a compound of its bodies when it has several), an
// assembly's compound of its components, each moved to its place. Made once each, when asked.
class DefinitionShapes {
 public:
  explicit DefinitionShapes(const ZILKPeerAssembly& assembly)
      : assembly_(assembly),
        shapes_(assembly.definitions.size()),
        seen_(assembly.definitions.size(), 0) {}

  const TopoDS_Shape& Of(int root) {
    for (const int index : PlacedFirst(assembly_, root, seen_)) {
      const ZILKPeerDefinition& definition = assembly_.definitions[index];
      if (!definition.assembly && definition.bodies.size() == 1) {
        shapes_[index] = definition.bodies.front();
        continue;
      }
      BRep_Builder builder;
      TopoDS_Compound all;
      builder.MakeCompound(all);
      for (const TopoDS_Shape& body : definition.bodies) builder.Add(all, body);
      for (const ZILKPeerComponent& component : definition.components) {
        builder.Add(all, shapes_[component.definition].Moved(component.location));
      }
      shapes_[index] = all;
    }
    return shapes_[root];
  }

 private:
  const ZILKPeerAssembly& assembly_;
  std::vector<TopoDS_Shape> shapes_;
  std::vector<char> seen_;
};

// The XCAF labels of the assembly structure: each definition once, assemblies with their
// components named after the instances.
class AssemblyLabels {
 public:
  AssemblyLabels(const ZILKPeerAssembly& assembly, const Handle(XCAFDoc_ShapeTool) & tool,
                 const Handle(XCAFDoc_ColorTool) & colours,
                 const Handle(XCAFDoc_LayerTool) & layers)
      : assembly_(assembly),
        tool_(tool),
        colours_(colours),
        layers_(layers),
        shapes_(assembly),
        labels_(assembly.definitions.size()),
        seen_(assembly.definitions.size(), 0) {}

  // Adds the roots: a root placed where it stands is a free shape of its own, any other goes
  // into an assembly made for it, named after the root's instance (or its definition).
  void AddRoots() {
    for (const ZILKPeerComponent& root : assembly_.roots) {
      const TDF_Label definition = LabelOf(root.definition);
      if (root.location.IsIdentity()) continue;
      const std::string& name =
          root.name.empty() ? assembly_.definitions[root.definition].name : root.name;
      const TDF_Label top = tool_->NewShape();
      Name(top, name);
      Name(tool_->AddComponent(top, definition, root.location), name);
    }
  }

 private:
  static void Name(const TDF_Label& label, const std::string& name) {
    if (label.IsNull() || name.empty()) return;
    TDataStd_Name::Set(label, TCollection_ExtendedString(name.c_str(), true));
  }

  TDF_Label LabelOf(int root) {
    for (const int index : PlacedFirst(assembly_, root, seen_)) labels_[index] = Made(index);
    return labels_[root];
  }

  // The label of a definition whose components have theirs.
  TDF_Label Made(int index) {
    const ZILKPeerDefinition& definition = assembly_.definitions[index];
    TDF_Label label;
    if (definition.assembly) {
      label = tool_->NewShape();
      for (const ZILKPeerComponent& component : definition.components) {
        Name(tool_->AddComponent(label, labels_[component.definition], component.location),
             component.name);
      }
    } else {
      label = tool_->AddShape(shapes_.Of(index), Standard_False);
      const bool single = definition.bodies.size() == 1;
      for (size_t b = 0; b < definition.bodies.size(); ++b) {
        const TDF_Label body = single ? label : tool_->AddSubShape(label, definition.bodies[b]);
        if (body.IsNull()) continue;
        if (b < definition.attributes.size()) {
          Label(body, definition.attributes[b], XCAFDoc_ColorGen, colours_, layers_);
        }
        if (b >= definition.faceAttributes.size()) continue;
        for (const auto& face : definition.faceAttributes[b]) {
          const TDF_Label sub = tool_->AddSubShape(label, face.first);
          if (!sub.IsNull()) Label(sub, face.second, XCAFDoc_ColorSurf, colours_, layers_);
        }
      }
    }
    Name(label, definition.name);  // the definition's name over the body's
    return label;
  }

  const ZILKPeerAssembly& assembly_;
  const Handle(XCAFDoc_ShapeTool) & tool_;
  const Handle(XCAFDoc_ColorTool) & colours_;
  const Handle(XCAFDoc_LayerTool) & layers_;
  DefinitionShapes shapes_;
  std::vector<TDF_Label> labels_;
  std::vector<char> seen_;
};

}  // namespace

ZILPResult PeerWriteBRep(const ZILKPeerShapes& shapes, const std::string& path) {
  ZILKFileReplacement replacement(path);
  if (!replacement.IsOpen()) return zilk_result::kFileError;
  bool written = false;
  try {
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    for (const TopoDS_Shape& body : shapes.bodies) builder.Add(all, body);
    DefinitionShapes placed(shapes.assembly);
    for (const ZILKPeerComponent& root : shapes.assembly.roots) {
      builder.Add(all, placed.Of(root.definition).Moved(root.location));
    }
    const bool single = shapes.bodies.size() == 1 && shapes.assembly.roots.empty();
    const TopoDS_Shape& out = single ? shapes.bodies.front() : all;
    written = BRepTools::Write(out, replacement.GetTemporaryPath().c_str());
  } catch (const Standard_Failure&) {
    written = false;
  }
  return Publish(written, replacement);
}

ZILPResult PeerWriteStep(const ZILKPeerShapes& given, double metres, const std::string& path) {
  const char* unit = StepUnit(metres);
  if (*unit == '\0') return zilk_result::kInvalidValue;
  ZILKFileReplacement replacement(path);
  if (!replacement.IsOpen()) return zilk_result::kFileError;
  // The engine's STEP writer spends time and memory on each level of an assembly in proportion
  // to the levels below it: a structure deeper than this is refused before it is begun.
  const int depth = NestingDepth(given.assembly);
  if (depth > kPeerStepMaxNesting) {
    ZILKError::Printf(
        "The assembly structure nests %d levels deep: STEP files are written with at most %d.",
        depth, kPeerStepMaxNesting);
    return zilk_result::kInvalidInput;
  }
  bool written = false;
  try {
    const ZILKPeerShapes shapes = PeerStepReadyShapes(given);
    // The writer's parameters exist only once the controller is set up: set before, they would
    // be silently ignored.
    STEPCAFControl_Controller::Init();
    const PeerQuietScope quiet;
    const PeerStaticScope fileUnit("write.step.unit", unit);
    const PeerStaticScope shapeUnit("xstep.cascade.unit", unit);
    Interface_Static::SetIVal("write.stepcaf.subshapes.name", 1);
    Interface_Static::SetIVal("write.surfacecurve.mode", 1);
    // A body without a name is named after its kind, as in the engine's default: a product named
    // by the writer instead carries a count of the whole process's writes.
    const PeerAutoNamingScope naming(true);

    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(doc->Main());
    for (size_t i = 0; i < shapes.bodies.size(); ++i) {
      const TDF_Label label = tool->AddShape(shapes.bodies[i], Standard_False);
      if (i < shapes.attributes.size()) {
        Label(label, shapes.attributes[i], XCAFDoc_ColorGen, colours, layers);
      }
      if (i >= shapes.faceAttributes.size()) continue;
      for (const auto& face : shapes.faceAttributes[i]) {
        const TDF_Label sub = tool->AddSubShape(label, face.first);
        if (!sub.IsNull()) Label(sub, face.second, XCAFDoc_ColorSurf, colours, layers);
      }
    }
    AssemblyLabels(shapes.assembly, tool, colours, layers).AddRoots();
    tool->UpdateAssemblies();
    STEPCAFControl_Writer writer;
    writer.SetNameMode(true);
    writer.SetColorMode(true);
    writer.SetLayerMode(true);
    written = writer.Transfer(doc, STEPControl_AsIs) &&
              writer.Write(replacement.GetTemporaryPath().c_str()) == IFSelect_RetDone;
    XCAFApp_Application::GetApplication()->Close(doc);
  } catch (const Standard_Failure&) {
    written = false;
  }
  return Publish(written, replacement);
}
