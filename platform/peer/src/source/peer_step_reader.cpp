// The naming of sub-shapes, each representation once.
#include "source/peer_step_reader.h"

#include <Interface_EntityIterator.hxx>
#include <Interface_Graph.hxx>
#include <Interface_InterfaceModel.hxx>
#include <STEPControl_Reader.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepRepr_HArray1OfRepresentationItem.hxx>
#include <StepRepr_RepresentationItem.hxx>
#include <StepRepr_RepresentationRelationship.hxx>
#include <StepShape_ManifoldSolidBrep.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <StepShape_ShapeRepresentation.hxx>
#include <StepShape_ShellBasedSurfaceModel.hxx>
#include <TColStd_MapOfTransient.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TransferBRep.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>
#include <vector>

namespace {

// The solids and the shell models a part's shape holds: those of its shape representation and of
// the shape representations it names first in a relationship, and so on (the way the engine's
// naming goes), each representation and each item once, in the engine's order.
struct PartItems {
  std::vector<Handle(StepRepr_RepresentationItem)> solids, shellModels;
};

PartItems ItemsOf(const Interface_Graph& graph,
                  const Handle(StepShape_ShapeRepresentation) & shape) {
  PartItems found;
  TColStd_MapOfTransient seen, items;
  std::vector<Handle(StepShape_ShapeRepresentation)> stack{shape};
  while (!stack.empty()) {
    const Handle(StepShape_ShapeRepresentation) at = stack.back();
    stack.pop_back();
    if (!seen.Add(at)) continue;
    const Handle(StepRepr_HArray1OfRepresentationItem) held = at->Items();
    for (int i = held.IsNull() ? 1 : held->Lower(); !held.IsNull() && i <= held->Upper(); ++i) {
      const Handle(StepRepr_RepresentationItem)& item = held->Value(i);
      if (item.IsNull() || !items.Add(item)) continue;
      if (item->IsKind(STANDARD_TYPE(StepShape_ManifoldSolidBrep))) {
        found.solids.push_back(item);
      } else if (item->IsKind(STANDARD_TYPE(StepShape_ShellBasedSurfaceModel))) {
        found.shellModels.push_back(item);
      }
    }
    std::vector<Handle(StepShape_ShapeRepresentation)> named;
    Interface_EntityIterator sharing =
        graph.TypedSharings(at, STANDARD_TYPE(StepRepr_RepresentationRelationship));
    for (sharing.Start(); sharing.More(); sharing.Next()) {
      const Handle(StepRepr_RepresentationRelationship) relationship =
          Handle(StepRepr_RepresentationRelationship)::DownCast(sharing.Value());
      if (relationship.IsNull() || relationship->Rep1() != at) continue;
      const Handle(StepShape_ShapeRepresentation) second =
          Handle(StepShape_ShapeRepresentation)::DownCast(relationship->Rep2());
      if (!second.IsNull() && !seen.Contains(second)) named.push_back(second);
    }
    // Depth first, the first named first, as the engine goes.
    stack.insert(stack.end(), named.rbegin(), named.rend());
  }
  return found;
}

// The shape representation the product's shape definition uses; null for none.
Handle(StepShape_ShapeRepresentation)
    ShapeOf(const Interface_Graph& graph, const Handle(StepBasic_ProductDefinition) & product) {
  Interface_EntityIterator sharing =
      graph.TypedSharings(product, STANDARD_TYPE(StepShape_ShapeDefinitionRepresentation));
  for (sharing.Start(); sharing.More(); sharing.Next()) {
    const Handle(StepShape_ShapeDefinitionRepresentation) definition =
        Handle(StepShape_ShapeDefinitionRepresentation)::DownCast(sharing.Value());
    if (!definition.IsNull()) {
      return Handle(StepShape_ShapeRepresentation)::DownCast(definition->UsedRepresentation());
    }
  }
  return nullptr;
}

}  // namespace

void PeerStepReader::NameSubShapes(const Handle(TDocStd_Document) & document) const {
  const Handle(XSControl_WorkSession) session = Reader().WS();
  if (session.IsNull() || session->TransferReader().IsNull()) return;
  const Handle(Transfer_TransientProcess) process = session->TransferReader()->TransientProcess();
  const Handle(Interface_InterfaceModel) model = session->Model();
  if (process.IsNull() || model.IsNull()) return;
  const Interface_Graph& graph = session->Graph();
  Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  TopTools_MapOfShape named;
  for (int i = 1; i <= model->NbEntities(); ++i) {
    const Handle(StepBasic_ProductDefinition) product =
        Handle(StepBasic_ProductDefinition)::DownCast(model->Value(i));
    if (product.IsNull()) continue;
    const int index = process->MapIndex(product);
    if (index <= 0) continue;
    const TopoDS_Shape shape = TransferBRep::ShapeResult(process->MapItem(index));
    // A shape two product definitions share is named once, as the engine's map of them has it.
    if (shape.IsNull() || !named.Add(shape)) continue;
    TDF_Label label;
    if (!GetShapeLabelMap().Find(shape, label) || tool->IsAssembly(label)) continue;
    const Handle(StepShape_ShapeRepresentation) representation = ShapeOf(graph, product);
    if (representation.IsNull()) continue;
    const PartItems items = ItemsOf(graph, representation);
    // Several solids in one part: each gets a label of its own first, as the engine does.
    for (const Handle(StepRepr_RepresentationItem) & solid : items.solids) {
      if (items.solids.size() > 1) static_cast<void>(SettleShapeData(solid, label, tool, process));
      ExpandManifoldSolidBrep(label, solid, process, tool);
    }
    for (const Handle(StepRepr_RepresentationItem) & shells : items.shellModels)
      ExpandSBSM(label, shells, process, tool);
  }
}
