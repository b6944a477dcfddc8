// ZILKPeerXcafAssembly: walking the assemblies of an XCAF document.
#include "xcaf/peer_xcaf_assembly.h"

#include <TCollection_AsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include "xcaf/peer_xcaf_names.h"

namespace {

ZILKString PxsEntry(const TDF_Label& label) {
  TCollection_AsciiString entry;
  TDF_Tool::Entry(label, entry);
  return ZILKString(entry.ToCString());
}

}  // namespace

void ZILKPeerXcafAssembly::Read(const Handle(TDocStd_Document) & document) {
  roots_.clear();
  definitions_.clear();
  instances_.clear();
  if (document.IsNull()) return;
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  TDF_LabelSequence free;
  shapes->GetFreeShapes(free);
  for (const TDF_Label& label : free) {
    if (!XCAFDoc_ShapeTool::IsAssembly(label)) continue;
    ZILKPeerXcafInstance root;
    root.label = label;
    root.hasName = PeerXcafName(label, root.name);
    root.id = PxsEntry(label);
    const int index = static_cast<int>(instances_.size());
    roots_.push_back(index);
    instances_.push_back(root);
    // The walk appends to the tables: the root is found again by its number.
    const int definition = DefinitionOf(label);
    instances_[index].definition = definition;
  }
}

int ZILKPeerXcafAssembly::DefinitionOf(const TDF_Label& label) {
  for (size_t i = 0; i < definitions_.size(); ++i) {
    if (definitions_[i].label == label) return static_cast<int>(i);
  }
  const int number = static_cast<int>(definitions_.size());
  ZILKPeerXcafDefinition definition;
  definition.label = label;
  definition.hasName = PeerXcafName(label, definition.name);
  definition.assembly = XCAFDoc_ShapeTool::IsAssembly(label);
  definitions_.push_back(definition);
  if (!definitions_[number].assembly) return number;

  TDF_LabelSequence components;
  XCAFDoc_ShapeTool::GetComponents(label, components, Standard_False);
  for (const TDF_Label& component : components) {
    TDF_Label referred;
    if (!XCAFDoc_ShapeTool::GetReferredShape(component, referred)) continue;
    ZILKPeerXcafInstance instance;
    instance.label = component;
    instance.placement = XCAFDoc_ShapeTool::GetLocation(component).Transformation();
    instance.hasName = PeerXcafName(component, instance.name);
    instance.id = PxsEntry(component);
    const int index = static_cast<int>(instances_.size());
    instances_.push_back(instance);
    definitions_[number].components.push_back(index);
    // The definition is found or walked after the instance is recorded: the walk appends to both
    // tables, so nothing is held by reference across it.
    const int referredNumber = DefinitionOf(referred);
    instances_[index].definition = referredNumber;
  }
  return number;
}
