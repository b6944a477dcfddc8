// ZILKPeerAssemblyImporter: the walk of the structure, the nested translation of each part and
// the transformed copies of placements a location cannot hold.
#include "zilkpeer/zilk_peer_assembly_importer.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "peer_placement.h"
#include "peer_shapes.h"
#include "peer_units.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkpeer/zilk_peer_document.h"

namespace {

// An instance read, waiting for the index of the definition it places.
struct PendingComponent {
  ZILKPeerComponent component;
  PeerPlacement placement;
};

// An assembly definition being walked: its components are read one after another, and the walk
// goes down into a definition not yet translated before the component that places it is made.
struct WalkFrame {
  ZILKIdentifier id;
  ZILKPeerDefinition definition;
  int count = 0;
  int next = 0;
  PendingComponent pending;
};

// The walk keeps its own stack: a structure may nest as deep as the source holds it, and the
// cost of each level is that of its own components.
class AssemblyWalk {
 public:
  AssemblyWalk(ZILKPeerAssemblyImporter& importer, ZILKAssemblyExporter& exporter,
               ZILKPeerAssembly& assembly, double lengths)
      : importer_(importer), exporter_(exporter), assembly_(assembly), lengths_(lengths) {}

  // The component of a root instance; false when it has to be left out.
  bool Component(const ZILKIdentifier& instance, ZILKPeerComponent& component) {
    PendingComponent pending;
    ZILKIdentifier id;
    const bool made = Read(instance, pending, id) && Finish(pending, Definition(id));
    failed_ = failed_ || !made;
    if (made) component = std::move(pending.component);
    return made;
  }
  // Whether a component anywhere in the structure was left out.
  bool Failed() const { return failed_; }

  int Parts() const { return parts_; }
  int Assemblies() const { return assemblies_; }
  int Components() const { return components_; }
  int Copies() const { return copies_; }

 private:
  static constexpr int kWalking = -2;  // an assembly pushed on the stack, its index still to come

  // The index of the definition, translated (with all it places) on its first use; -1 when it
  // cannot be.
  int Definition(const ZILKIdentifier& id);
  // Starts the translation of a definition met for the first time: a part is translated at once
  // (its index or -1), an assembly goes on the stack (kWalking) or fails (-1).
  int Start(const ZILKIdentifier& id, std::vector<WalkFrame>& stack);
  // The frame's assembly complete: recorded, its index answered.
  int Close(WalkFrame& frame);
  // The frame's pending component made with the definition's index, or left out.
  void Deliver(WalkFrame& frame, int definition);
  bool Part(const ZILKIdentifier& id, ZILKPeerDefinition& part);
  // The instance's name, the definition it places and its placement; false when the placement
  // cannot be read (then it is left out, with a warning) or the instance places nothing.
  bool Read(const ZILKIdentifier& instance, PendingComponent& pending, ZILKIdentifier& id);
  // The component, once the index of its definition is known; false when it is left out.
  bool Finish(PendingComponent& pending, int definition);
  // A new definition: the given one with the map applied; -1 when it cannot be made (nothing of
  // the copy is kept then).
  int Copy(int definition, const gp_GTrsf& map);
  // One definition of a copy, its components to come as tasks; false when a body cannot be moved.
  bool CopyOne(int original, const gp_GTrsf& map, ZILKPeerDefinition& copy);

  ZILKPeerAssemblyImporter& importer_;
  ZILKAssemblyExporter& exporter_;
  ZILKPeerAssembly& assembly_;
  double lengths_;
  std::map<uintptr_t, int> translated_;  // source definition -> index; -1 while it is walked
  int parts_ = 0, assemblies_ = 0, components_ = 0, copies_ = 0;
  bool failed_ = false;
};

std::string AssemblyText(const ZILKString& text) {
  return text.ToUTF8();
}

bool AssemblyWalk::Part(const ZILKIdentifier& id, ZILKPeerDefinition& part) {
  ZILKConverter* nested = nullptr;
  if (importer_.CreateDefinitionContext(nested).IsFailure() || nested == nullptr) return false;
  bool made = false;
  ZILKDocumentHandle source;
  ZILKRepTypes types;
  ZILKString kind;
  if (exporter_.CreateDefinitionEmptyDocument(id, nested, source).IsSuccess() && source.IsValid() &&
      exporter_.LoadDefinitionDocument(id, source).IsSuccess() &&
      importer_.GetPartRepresentations(source.Get(), types).IsSuccess() && types.Count() > 0 &&
      nested->SetRepresentations(types).IsSuccess() &&
      importer_.GetPartImportDocumentType(kind).IsSuccess()) {
    ZILKDocumentHandle target(new ZILKPeerDocument(false, true, AssemblyText(kind).c_str()));
    if (ZILKTranslation::Run(nested, source.Get(), target.Get()).IsSuccess()) {
      ZILKPeerShapes& received = static_cast<ZILKPeerDocument*>(target.Get())->Shapes();
      part.bodies = std::move(received.bodies);
      part.attributes = std::move(received.attributes);
      part.faceAttributes = std::move(received.faceAttributes);
      made = true;
    }
  }
  // The definition's document and context were the walk's own: a failure to let them go leaves
  // nothing behind in the received part.
  if (source.IsValid()) static_cast<void>(exporter_.ReleaseDefinitionDocument(source));
  static_cast<void>(importer_.ReleaseDefinitionContext(nested));
  return made;
}

int AssemblyWalk::Start(const ZILKIdentifier& id, std::vector<WalkFrame>& stack) {
  translated_.emplace(id.GetEntityValue(), -1);  // -1 while walked: a definition placing itself
  ZILKPeerDefinition definition;
  ZILKString name;
  if (exporter_.GetDefinitionName(id, name).IsSuccess()) definition.name = AssemblyText(name);
  bool assembly = false;
  if (exporter_.IsAssemblyDefinition(id, assembly).IsFailure()) return -1;
  definition.assembly = assembly;
  if (assembly) {
    int count = 0;
    if (exporter_.GetComponentsCount(id, count).IsFailure()) return -1;
    WalkFrame frame;
    frame.id = id;
    frame.definition = std::move(definition);
    frame.count = count;
    stack.push_back(std::move(frame));
    return kWalking;
  }
  if (!Part(id, definition)) {
    ZILKWarningEvent::Fire(
        "The part '%s' could not be translated: where it is placed, it is "
        "left out",
        definition.name.c_str());
    return -1;
  }
  ++parts_;
  assembly_.definitions.push_back(std::move(definition));
  const int index = static_cast<int>(assembly_.definitions.size()) - 1;
  translated_[id.GetEntityValue()] = index;
  return index;
}

int AssemblyWalk::Close(WalkFrame& frame) {
  ++assemblies_;
  assembly_.definitions.push_back(std::move(frame.definition));
  const int index = static_cast<int>(assembly_.definitions.size()) - 1;
  translated_[frame.id.GetEntityValue()] = index;
  return index;
}

void AssemblyWalk::Deliver(WalkFrame& frame, int definition) {
  if (!Finish(frame.pending, definition)) {
    failed_ = true;
    return;
  }
  frame.definition.components.push_back(std::move(frame.pending.component));
}

int AssemblyWalk::Definition(const ZILKIdentifier& top) {
  const auto found = translated_.find(top.GetEntityValue());
  if (found != translated_.end()) return found->second;  // -1: it contains itself
  std::vector<WalkFrame> stack;
  int result = Start(top, stack);
  while (!stack.empty()) {
    if (stack.back().next >= stack.back().count) {
      const int index = Close(stack.back());
      stack.pop_back();
      if (stack.empty()) {
        result = index;
      } else {
        Deliver(stack.back(), index);
      }
      continue;
    }
    WalkFrame& frame = stack.back();
    const int i = frame.next++;
    ZILKIdentifier instance;
    ZILKIdentifier id;
    if (exporter_.GetComponent(frame.id, i, instance).IsFailure() ||
        !Read(instance, frame.pending, id)) {
      failed_ = true;
      continue;
    }
    const auto known = translated_.find(id.GetEntityValue());
    if (known != translated_.end()) {
      Deliver(frame, known->second);
      continue;
    }
    // The frame may move as the stack grows: the pending component is delivered to the frame
    // found again on top once the definition below is complete.
    const int started = Start(id, stack);
    if (started != kWalking) Deliver(stack.back(), started);
  }
  return result;
}

bool AssemblyWalk::CopyOne(int original, const gp_GTrsf& map, ZILKPeerDefinition& copy) {
  const ZILKPeerDefinition& part = assembly_.definitions[original];
  copy.name = part.name;
  copy.assembly = part.assembly;
  for (size_t b = 0; b < part.bodies.size(); ++b) {
    std::vector<TopoDS_Shape> faces;
    const auto* attributes = b < part.faceAttributes.size() ? &part.faceAttributes[b] : nullptr;
    if (attributes != nullptr) {
      for (const auto& face : *attributes) faces.push_back(face.first);
    }
    TopoDS_Shape body;
    if (!PeerTransformedCopy(part.bodies[b], map, body, faces)) return false;
    copy.bodies.push_back(body);
    if (b < part.attributes.size()) copy.attributes.push_back(part.attributes[b]);
    std::vector<std::pair<TopoDS_Shape, ZILKPeerAttributes>> moved;
    for (size_t f = 0; f < faces.size(); ++f) {
      if (!faces[f].IsNull()) moved.emplace_back(faces[f], (*attributes)[f].second);
    }
    copy.faceAttributes.push_back(std::move(moved));
  }
  return true;
}

int AssemblyWalk::Copy(int original, const gp_GTrsf& map) {
  // Every component below takes the map too: none of them keeps a rigid placement. Copies are
  // made from the top down, each definition's components in their order, without recursion.
  struct Task {
    int original;
    gp_GTrsf map;
    int parent;  // the copy the new one is a component of; -1 for the top
    std::string name;
  };
  const size_t kept = assembly_.definitions.size();
  std::deque<Task> tasks;
  tasks.push_back(Task{original, map, -1, std::string()});
  int top = -1;
  while (!tasks.empty()) {
    const Task task = std::move(tasks.front());
    tasks.pop_front();
    ZILKPeerDefinition copy;
    if (!CopyOne(task.original, task.map, copy)) {
      assembly_.definitions.resize(kept);
      return -1;
    }
    const int index = static_cast<int>(assembly_.definitions.size());
    for (const ZILKPeerComponent& component : assembly_.definitions[task.original].components) {
      const gp_GTrsf composed = task.map.Multiplied(gp_GTrsf(component.location.Transformation()));
      tasks.push_back(Task{component.definition, composed, index, component.name});
    }
    assembly_.definitions.push_back(std::move(copy));
    if (task.parent < 0) {
      top = index;
    } else {
      assembly_.definitions[task.parent].components.push_back(
          ZILKPeerComponent{index, TopLoc_Location(), task.name});
    }
  }
  return top;
}

bool AssemblyWalk::Read(const ZILKIdentifier& instance, PendingComponent& pending,
                        ZILKIdentifier& id) {
  pending = PendingComponent();
  ZILKString name;
  if (exporter_.GetInstanceName(instance, name).IsSuccess()) {
    pending.component.name = AssemblyText(name);
  }
  if (exporter_.GetDefinition(instance, id).IsFailure()) return false;
  double values[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  double scale = 1.0;
  if (exporter_.GetTransform(instance, values, scale).IsFailure() ||
      !PeerPlacementOf(values, scale, lengths_, pending.placement)) {
    ZILKWarningEvent::Fire("The placement of the component '%s' cannot be read: it is left out",
                           pending.component.name.c_str());
    return false;
  }
  return true;
}

bool AssemblyWalk::Finish(PendingComponent& pending, int definition) {
  ZILKPeerComponent& component = pending.component;
  if (definition < 0) return false;
  if (pending.placement.rigid) {
    component.definition = definition;
    component.location = PeerLocationOf(pending.placement.motion);
    ++components_;
    return true;
  }
  component.definition = Copy(definition, pending.placement.map);
  component.location = TopLoc_Location();
  if (component.definition < 0) {
    ZILKWarningEvent::Fire(
        "The component '%s' is placed with a scale, a mirror or a distortion, which an assembly "
        "location cannot hold, and no copy could carry it: it is left out",
        component.name.c_str());
    return false;
  }
  ++components_;
  ++copies_;
  ZILKWarningEvent::Fire(
      "The component '%s' is placed with a scale, a mirror or a distortion, which an assembly "
      "location cannot hold: a copy of '%s' with the placement applied is placed instead",
      component.name.c_str(), assembly_.definitions[definition].name.c_str());
  return true;
}

}  // namespace

ZILKPeerAssemblyImporter::ZILKPeerAssemblyImporter(ZILKPeerDocument* document)
    : ZILKDefaultAssemblyImporter(document) {}

ZILPResult ZILKPeerAssemblyImporter::DoImport(ZILKAssemblyExporter* exporter) {
  auto* document = dynamic_cast<ZILKPeerDocument*>(GetDocument());
  if (exporter == nullptr || document == nullptr) return zilk_result::kNullArgument;
  double lengths = 1.0;
  const ZILPResult unitSet = PeerTakeLengths(exporter->GetDocument(), *document, lengths);
  if (unitSet.IsFailure()) return unitSet;

  ZILKPeerAssembly& assembly = document->Shapes().assembly;
  AssemblyWalk walk(*this, *exporter, assembly, lengths);
  int roots = 0;
  if (exporter->GetComponentsCount(roots).IsFailure()) roots = 0;  // an exporter without roots
  bool rootsRead = true;
  for (int i = 0; i < roots; ++i) {
    ZILKIdentifier instance;
    ZILKPeerComponent component;
    if (exporter->GetComponent(i, instance).IsFailure()) {
      rootsRead = false;
      continue;
    }
    if (walk.Component(instance, component)) assembly.roots.push_back(std::move(component));
  }
  if (InitializeZILKImporterSummary().IsSuccess()) {
    ZILKDefaultImporterSummary* summary = nullptr;
    if (GetSummary(summary).IsSuccess() && summary != nullptr) {
      const bool added = summary->AddItem(L"Parts", walk.Parts()).IsSuccess() &&
                         summary->AddItem(L"Assemblies", walk.Assemblies()).IsSuccess() &&
                         summary->AddItem(L"Components", walk.Components()).IsSuccess() &&
                         summary->AddItem(L"Transformed copies", walk.Copies()).IsSuccess();
      static_cast<void>(added);  // the summary is a report; the structure is made all the same
    }
  }
  return rootsRead && !walk.Failed() ? ZILPResult(zilk_result::kSuccess)
                                     : ZILPResult(zilk_result::kFailure);
}
