// ZILKPeerAssemblyImporter: the walk of the structure, the nested translation of each part and
// the transformed copies of placements a location cannot hold.
#include "zilkpeer/zilk_peer_assembly_importer.h"

#include <cstdint>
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

class AssemblyWalk {
 public:
  AssemblyWalk(ZILKPeerAssemblyImporter& importer, ZILKAssemblyExporter& exporter,
               ZILKPeerAssembly& assembly, double lengths)
      : importer_(importer), exporter_(exporter), assembly_(assembly), lengths_(lengths) {}

  // The component of an instance; false when it has to be left out.
  bool Component(const ZILKIdentifier& instance, ZILKPeerComponent& component) {
    const bool made = Place(instance, component);
    failed_ = failed_ || !made;
    return made;
  }
  // Whether a component anywhere in the structure was left out.
  bool Failed() const { return failed_; }

  int Parts() const { return parts_; }
  int Assemblies() const { return assemblies_; }
  int Components() const { return components_; }
  int Copies() const { return copies_; }

 private:
  // The index of the definition, translated on its first use; -1 when it cannot be.
  int Definition(const ZILKIdentifier& id);
  bool Part(const ZILKIdentifier& id, ZILKPeerDefinition& part);
  // A new definition: the given one with the map applied; -1 when it cannot be made.
  int Copy(int definition, const gp_GTrsf& map);
  bool Place(const ZILKIdentifier& instance, ZILKPeerComponent& component);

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

int AssemblyWalk::Definition(const ZILKIdentifier& id) {
  const auto found = translated_.find(id.GetEntityValue());
  if (found != translated_.end()) return found->second;  // -1: it contains itself
  translated_.emplace(id.GetEntityValue(), -1);

  ZILKPeerDefinition definition;
  ZILKString name;
  if (exporter_.GetDefinitionName(id, name).IsSuccess()) definition.name = AssemblyText(name);
  bool assembly = false;
  if (exporter_.IsAssemblyDefinition(id, assembly).IsFailure()) return -1;
  definition.assembly = assembly;
  if (assembly) {
    int count = 0;
    if (exporter_.GetComponentsCount(id, count).IsFailure()) return -1;
    for (int i = 0; i < count; ++i) {
      ZILKIdentifier instance;
      ZILKPeerComponent component;
      if (exporter_.GetComponent(id, i, instance).IsFailure()) {
        failed_ = true;
        continue;
      }
      if (!Component(instance, component)) continue;  // left out
      definition.components.push_back(std::move(component));
    }
    ++assemblies_;
  } else {
    if (!Part(id, definition)) {
      ZILKWarningEvent::Fire(
          "The part '%s' could not be translated: where it is placed, it is "
          "left out",
          definition.name.c_str());
      return -1;
    }
    ++parts_;
  }
  assembly_.definitions.push_back(std::move(definition));
  const int index = static_cast<int>(assembly_.definitions.size()) - 1;
  translated_[id.GetEntityValue()] = index;
  return index;
}

int AssemblyWalk::Copy(int original, const gp_GTrsf& map) {
  ZILKPeerDefinition copy;
  copy.name = assembly_.definitions[original].name;
  copy.assembly = assembly_.definitions[original].assembly;
  if (copy.assembly) {
    // Every component below takes the map too: none of them keeps a rigid placement.
    const std::vector<ZILKPeerComponent> components = assembly_.definitions[original].components;
    for (const ZILKPeerComponent& component : components) {
      const gp_GTrsf composed = map.Multiplied(gp_GTrsf(component.location.Transformation()));
      const int child = Copy(component.definition, composed);
      if (child < 0) return -1;
      copy.components.push_back(ZILKPeerComponent{child, TopLoc_Location(), component.name});
    }
  } else {
    const ZILKPeerDefinition& part = assembly_.definitions[original];
    for (size_t b = 0; b < part.bodies.size(); ++b) {
      std::vector<TopoDS_Shape> faces;
      const auto* attributes = b < part.faceAttributes.size() ? &part.faceAttributes[b] : nullptr;
      if (attributes != nullptr) {
        for (const auto& face : *attributes) faces.push_back(face.first);
      }
      TopoDS_Shape body;
      if (!PeerTransformedCopy(part.bodies[b], map, body, faces)) return -1;
      copy.bodies.push_back(body);
      if (b < part.attributes.size()) copy.attributes.push_back(part.attributes[b]);
      std::vector<std::pair<TopoDS_Shape, ZILKPeerAttributes>> moved;
      for (size_t f = 0; f < faces.size(); ++f) {
        if (!faces[f].IsNull()) moved.emplace_back(faces[f], (*attributes)[f].second);
      }
      copy.faceAttributes.push_back(std::move(moved));
    }
  }
  assembly_.definitions.push_back(std::move(copy));
  return static_cast<int>(assembly_.definitions.size()) - 1;
}

bool AssemblyWalk::Place(const ZILKIdentifier& instance, ZILKPeerComponent& component) {
  ZILKString name;
  if (exporter_.GetInstanceName(instance, name).IsSuccess()) component.name = AssemblyText(name);
  ZILKIdentifier id;
  if (exporter_.GetDefinition(instance, id).IsFailure()) return false;
  double values[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  double scale = 1.0;
  PeerPlacement placement;
  if (exporter_.GetTransform(instance, values, scale).IsFailure() ||
      !PeerPlacementOf(values, scale, lengths_, placement)) {
    ZILKWarningEvent::Fire("The placement of the component '%s' cannot be read: it is left out",
                           component.name.c_str());
    return false;
  }
  const int definition = Definition(id);
  if (definition < 0) return false;
  if (placement.rigid) {
    component.definition = definition;
    component.location = TopLoc_Location(placement.motion);
    ++components_;
    return true;
  }
  component.definition = Copy(definition, placement.map);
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
