// ZILKPeerXcafAssembly: walking the assemblies of an XCAF document.
#include "xcaf/peer_xcaf_assembly.h"

#include <TCollection_AsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <utility>
#include <vector>

#include "xcaf/peer_xcaf_names.h"

namespace {

// Flattens the document's assembly graph into two numbered tables, definitions and instances, that
// refer to each other by index. Read starts a root for each free assembly and DefinitionOf walks
// down from it, with NewDefinition adding a row for each shape label not met before. numbers_ maps
// labels to rows, so a part used many times has one definition and many instances. Indexes are
// stored instead of pointers because both vectors grow during the walk.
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
  numbers_.Clear();
  if (document.IsNull()) return;
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  TDF_LabelSequence free;
  shapes->GetFreeShapes(free);
  for (const TDF_Label& label : free) {
    // A free shape that is a plain part gets no root, so a document of plain parts alone leaves
    // the tables empty.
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

int ZILKPeerXcafAssembly::NewDefinition(const TDF_Label& label) {
  const int number = static_cast<int>(definitions_.size());
  ZILKPeerXcafDefinition definition;
  definition.label = label;
  definition.hasName = PeerXcafName(label, definition.name);
  definition.assembly = XCAFDoc_ShapeTool::IsAssembly(label);
  definitions_.push_back(definition);
  // Bound before any component is walked, so a label met again further down finds its number and
  // is not entered twice.
  numbers_.Bind(label, number);
  return number;
}

int ZILKPeerXcafAssembly::DefinitionOf(const TDF_Label& label) {
  int known = -1;
  if (numbers_.Find(label, known)) return known;
  struct Level {
    int definition;
    TDF_LabelSequence components;
    int next;  // from 1, as the sequence counts
  };
  std::vector<Level> stack;
  const auto enter = [&](int number) {
    if (!definitions_[number].assembly) return;
    Level level{number, TDF_LabelSequence(), 1};
    XCAFDoc_ShapeTool::GetComponents(definitions_[number].label, level.components, Standard_False);
    stack.push_back(std::move(level));
  };
  const int top = NewDefinition(label);
  enter(top);
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next > level.components.Length()) {
      stack.pop_back();
      continue;
    }
    // next moves on before anything can skip the component, so one that refers to no shape is
    // passed over without a number.
    const TDF_Label component = level.components.Value(level.next++);
    TDF_Label referred;
    if (!XCAFDoc_ShapeTool::GetReferredShape(component, referred)) continue;
    ZILKPeerXcafInstance instance;
    instance.label = component;
    instance.placement = XCAFDoc_ShapeTool::GetLocation(component).Transformation();
    instance.hasName = PeerXcafName(component, instance.name);
    instance.id = PxsEntry(component);
    const int index = static_cast<int>(instances_.size());
    definitions_[level.definition].components.push_back(index);
    // A definition met for the first time is numbered now and walked before the next component,
    // so that the numbers come in the order a walk down the structure meets them.
    int number = -1;
    // Two components of assembly 0 that both refer to part 1 give instances 1 and 2 under root 0,
    // each with definition 1.
    const bool met = numbers_.Find(referred, number);
    if (!met) number = NewDefinition(referred);
    instance.definition = number;
    instances_.push_back(instance);
    // enter may grow the stack and leave level dangling, so it comes last, after the instance has
    // taken the index noted above.
    if (!met) enter(number);
  }
  return top;
}
