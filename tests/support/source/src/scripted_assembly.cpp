// The scripted source of assemblies: its exporters answer from the script.
#include "zilktest/scripted_assembly.h"

#include <utility>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_rep_type.h"
#include "zilkbase/zilk_option.h"

namespace zilktest {

namespace {

const char* const kClass = "ScriptedAssembly";

// An identifier's value is kind * kScriptedAssemblyStride + index, so the quotient is the kind and
// the remainder, read by IndexOf, is the index within that kind.
uintptr_t KindOf(const ZILKIdentifier& id) {
  return id.GetEntityValue() / kScriptedAssemblyStride;
}
// The remainder means something only once Is() has confirmed the kind. It comes from an unsigned
// value, which is why callers test only its upper bound.
int IndexOf(const ZILKIdentifier& id) {
  return static_cast<int>(id.GetEntityValue() % kScriptedAssemblyStride);
}
bool Is(const ZILKIdentifier& id, ScriptedAssemblyKind kind) {
  return KindOf(id) == static_cast<uintptr_t>(kind);
}
// The number travels as a pointer value and is never dereferenced here; KindOf and IndexOf read it
// back through GetEntityValue.
ZILKIdentifier Make(uintptr_t value, const char* type) {
  return ZILKIdentifier(reinterpret_cast<const void*>(value), type, nullptr, kClass);
}

// A tool's document: it notes the option its conversion gives the tool when asked for its B-rep.
class ScriptedToolDocument : public ScriptedSourceDocument {
 public:
  // The asks are held by reference and written on later requests, so they must outlive the
  // document.
  ScriptedToolDocument(SourceDescription description, ScriptedAssemblyAsks& asks)
      : ScriptedSourceDocument(std::move(description)), asks_(asks) {}
  // The answer is the base document's, whatever the option says. The option is looked up on each
  // request, because it comes from the translation context the document has at that moment.
  ZILPResult GetVantorExportRep(const ZILKRepType& type,
                                ZILKExportRepresentation*& exporter) override {
    ZILKConverter* context = GetTranslationContext();
    ZILKOption* option = nullptr;
    bool on = false;
    if (context != nullptr &&
        context->GetUserOption(ZILKString("CheckAndFixReverseBody"), option).IsSuccess() &&
        option != nullptr && option->GetValue(on).IsSuccess()) {
      // Reached only when there is a context, the option is found and its value reads as a bool;
      // otherwise the earlier record stays. A later request overwrites it.
      asks_.toolReverseCheck = on ? 1 : 0;
    }
    return ScriptedSourceDocument::GetVantorExportRep(type, exporter);
  }

 private:
  ScriptedAssemblyAsks& asks_;
};

// A part's document that cannot name the types it prefers to export.
class ScriptedUnnamedTypesDocument : public ScriptedSourceDocument {
 public:
  using ScriptedSourceDocument::ScriptedSourceDocument;
  // Fails with the list untouched. The supported types and the export itself still come from the
  // base, so only the question of preference goes unanswered.
  ZILPResult GetPreferredExportRepTypes(ZILKRepTypes& types) override {
    static_cast<void>(types);
    return zilk_result::kFailure;
  }
};

}  // namespace

// Nine matrix values, here the identity, come first and the offset last: Translation(1, 2, 3) ends
// in 1, 2, 3 at positions 9 to 11. GetTransform hands the twelve out in this same order.
ScriptedTransform Translation(double x, double y, double z) {
  return {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z};
}

// ---- Cut features
// --------------------------------------------------------------------------------

std::vector<int> ScriptedFeatureExporter::FeaturesOf(const ZILKIdentifier& definition) const {
  // Holds positions in script_.features, in script order. With features on definitions 0, 1, 0,
  // definition 0 gets {0, 2}, so its feature at index 1 is script feature 2. An identifier of
  // another kind gets an empty list.
  std::vector<int> found;
  if (!Is(definition, ScriptedAssemblyKind::kDefinition)) return found;
  for (size_t f = 0; f < script_.features.size(); ++f) {
    if (script_.features[f].definition == IndexOf(definition)) found.push_back(static_cast<int>(f));
  }
  return found;
}

// A definition without features, or an identifier that is no definition, gives zero with success,
// unlike GetComponentsCount, which fails for an unknown definition.
ZILPResult ScriptedFeatureExporter::GetNumberOfFeatures(const ZILKIdentifier& definition,
                                                        int& count) {
  // Counted before any check, here and in the other questions of this exporter, so questions that
  // fail are counted too.
  ++asks_.features;
  count = static_cast<int>(FeaturesOf(definition).size());
  return zilk_result::kSuccess;
}

ZILPResult ScriptedFeatureExporter::GetFeature(const ZILKIdentifier& definition, int index,
                                               ZILKIdentifier& feature) {
  ++asks_.features;
  const std::vector<int> found = FeaturesOf(definition);
  if (index < 0 || index >= static_cast<int>(found.size())) return zilk_result::kFailure;
  // The identifier carries the position in the whole script, not the caller's index, so the later
  // questions about the feature need no definition.
  feature = Make(ScriptedAssemblyId(ScriptedAssemblyKind::kFeature, found[index]), "Feature");
  return zilk_result::kSuccess;
}

ZILPResult ScriptedFeatureExporter::LoadToolDocument(const ZILKIdentifier& feature,
                                                     ZILKDocumentHandle& document) {
  ++asks_.features;
  // Counts attempts, including those refused just below; asks_.loads, by contrast, counts only
  // part loads that succeed.
  ++asks_.toolLoads;
  if (!Is(feature, ScriptedAssemblyKind::kFeature) || !document.IsValid()) {
    return zilk_result::kFailure;
  }
  return zilk_result::kSuccess;  // the document was made with the tool's content
}

ZILPResult ScriptedFeatureExporter::GetNumberOfTargetComponents(const ZILKIdentifier& feature,
                                                                int& count) {
  ++asks_.features;
  // Taken before the kind is known, but used as an index only after both the kind and the upper
  // bound have passed.
  const int f = IndexOf(feature);
  if (!Is(feature, ScriptedAssemblyKind::kFeature) ||
      f >= static_cast<int>(script_.features.size()))
    return zilk_result::kFailure;
  count = static_cast<int>(script_.features[f].targets.size());
  return zilk_result::kSuccess;
}

ZILPResult ScriptedFeatureExporter::GetTargetComponent(const ZILKIdentifier& feature, int index,
                                                       ZILKIdentifier& component) {
  ++asks_.features;
  const int f = IndexOf(feature);
  if (!Is(feature, ScriptedAssemblyKind::kFeature) ||
      f >= static_cast<int>(script_.features.size()))
    return zilk_result::kFailure;
  const ScriptedCutFeature& cut = script_.features[f];
  if (index < 0 || index >= static_cast<int>(cut.targets.size())) return zilk_result::kFailure;
  // A target is a child position within the cut's own definition. For a cut on definition 2 with
  // targets {4, 0}, index 0 gives child 4 of definition 2, the same identifier value GetComponent
  // gives for that child, so the two can be matched.
  component = Make(ScriptedChildId(cut.definition, cut.targets[index]),
                   ZILKAssemblyExporter::ZILKAssemblyTypeComponentInstance);
  return zilk_result::kSuccess;
}

// ---- The structure
// -------------------------------------------------------------------------------

ScriptedAssemblyExporter::ScriptedAssemblyExporter(ZILKDocument* document,
                                                   const AssemblyScript& script,
                                                   ScriptedAssemblyAsks& asks)
    : ZILKDefaultAssemblyExporter(document),
      script_(script),
      asks_(asks),
      features_(script, asks) {}

ZILPResult ScriptedAssemblyExporter::GetAssemblyFeatureExporter(
    ZILKAssemblyFeatureExporter*& exporter) {
  // Counted even when the script offers no feature exporter and the answer is kNotFound with a
  // null pointer.
  ++asks_.featureFetches;
  // The pointer is to a member, so it lasts only as long as this exporter and is not the caller's
  // to delete.
  exporter = script_.withFeatureExporter ? &features_ : nullptr;
  return exporter != nullptr ? zilk_result::kSuccess : zilk_result::kNotFound;
}

// Turns an identifier into a position in script_.definitions, or -1 for another kind or a position
// past the end. Callers must test for the negative value before indexing.
int ScriptedAssemblyExporter::Definition(const ZILKIdentifier& definition) const {
  const int d = IndexOf(definition);
  if (!Is(definition, ScriptedAssemblyKind::kDefinition) ||
      d >= static_cast<int>(script_.definitions.size()))
    return -1;
  return d;
}

// Resolves both forms of instance, a root by its position and a child by its definition and
// position, so the name, transform and definition questions need not tell them apart. Null means
// no such component.
const ScriptedComponent* ScriptedAssemblyExporter::Component(const ZILKIdentifier& instance) const {
  const int i = IndexOf(instance);
  if (Is(instance, ScriptedAssemblyKind::kRoot)) {
    return i < static_cast<int>(script_.roots.size()) ? &script_.roots[i] : nullptr;
  }
  if (!Is(instance, ScriptedAssemblyKind::kChild)) return nullptr;
  // A child's index packs two numbers: 2053 is 2 * 1024 + 5, child 5 of definition 2. A definition
  // can therefore have at most 1024 children; 3072 already reads as child 0 of definition 3.
  const int d = i / 1024, c = i % 1024;
  if (d >= static_cast<int>(script_.definitions.size())) return nullptr;
  const auto& children = script_.definitions[d].children;
  return c < static_cast<int>(children.size()) ? &children[c] : nullptr;
}

ZILPResult ScriptedAssemblyExporter::GetComponentsCount(const ZILKIdentifier& definition,
                                                        int& count) {
  const int d = Definition(definition);
  if (d < 0) return zilk_result::kFailure;
  count = static_cast<int>(script_.definitions[d].children.size());
  return zilk_result::kSuccess;
}

// Without a definition the question is about the top level, so the roots are counted; an empty
// script gives zero with success.
ZILPResult ScriptedAssemblyExporter::GetComponentsCount(int& count) {
  count = static_cast<int>(script_.roots.size());
  return zilk_result::kSuccess;
}

ZILPResult ScriptedAssemblyExporter::GetComponent(const ZILKIdentifier& definition, int index,
                                                  ZILKIdentifier& instance) {
  const int d = Definition(definition);
  if (d < 0 || index < 0 || index >= static_cast<int>(script_.definitions[d].children.size()))
    return zilk_result::kFailure;
  instance = Make(ScriptedChildId(d, index), ZILKAssemblyTypeComponentInstance);
  return zilk_result::kSuccess;
}

ZILPResult ScriptedAssemblyExporter::GetComponent(int index, ZILKIdentifier& instance) {
  if (index < 0 || index >= static_cast<int>(script_.roots.size())) return zilk_result::kFailure;
  // The kRoot kind is what later sends Component() to the roots rather than to a definition's
  // children.
  instance = Make(ScriptedAssemblyId(ScriptedAssemblyKind::kRoot, index),
                  ZILKAssemblyTypeComponentInstance);
  return zilk_result::kSuccess;
}

ZILPResult ScriptedAssemblyExporter::GetInstanceName(const ZILKIdentifier& instance,
                                                     ZILKString& name) {
  const ScriptedComponent* component = Component(instance);
  // An unnamed component and an unknown one give the same answer, with the name untouched.
  if (component == nullptr || component->name.empty()) return zilk_result::kNullArgument;
  name = ZILKString(component->name.c_str());
  return zilk_result::kSuccess;
}

ZILPResult ScriptedAssemblyExporter::GetTransform(const ZILKIdentifier& instance, double* transform,
                                                  double& scale) {
  const ScriptedComponent* component = Component(instance);
  if (component == nullptr || transform == nullptr) return zilk_result::kFailure;
  // The caller's array must have room for twelve doubles. The scale is reported as 1 whatever the
  // matrix holds.
  for (int i = 0; i < 12; ++i) transform[i] = component->transform[i];
  scale = 1.0;
  return zilk_result::kSuccess;
}

ZILPResult ScriptedAssemblyExporter::GetDefinition(const ZILKIdentifier& instance,
                                                   ZILKIdentifier& definition) {
  const ScriptedComponent* component = Component(instance);
  // With failDefinition set, the instance still gives its name and transform; only this step
  // fails.
  if (component == nullptr || component->failDefinition) return zilk_result::kFailure;
  definition = Make(ScriptedAssemblyId(ScriptedAssemblyKind::kDefinition, component->definition),
                    ZILKAssemblyTypeComponentDefinition);
  return zilk_result::kSuccess;
}

ZILPResult ScriptedAssemblyExporter::GetDefinitionName(const ZILKIdentifier& definition,
                                                       ZILKString& name) {
  const int d = Definition(definition);
  if (d < 0 || script_.definitions[d].name.empty()) return zilk_result::kNullArgument;
  name = ZILKString(script_.definitions[d].name.c_str());
  return zilk_result::kSuccess;
}

ZILPResult ScriptedAssemblyExporter::IsAssemblyDefinition(const ZILKIdentifier& definition,
                                                          bool& assembly) {
  const int d = Definition(definition);
  if (d < 0) return zilk_result::kFailure;
  assembly = script_.definitions[d].assembly;
  return zilk_result::kSuccess;
}

ZILPResult ScriptedAssemblyExporter::LoadDefinitionDocument(const ZILKIdentifier& definition,
                                                            ZILKDocumentHandle document) {
  const int d = Definition(definition);
  // Only parts load, never assemblies. With failLoad set, creating the document still succeeds and
  // the failure comes here, at the second step.
  if (d < 0 || !document.IsValid() || script_.definitions[d].assembly ||
      script_.definitions[d].failLoad)
    return zilk_result::kFailure;
  ++asks_.loads;
  return zilk_result::kSuccess;  // the document was made with the part's content
}

// The document is made with its content: a part's description, or a feature's tool.
ZILPResult ScriptedAssemblyExporter::CreateDefinitionEmptyDocument(const ZILKIdentifier& definition,
                                                                   ZILKConverter* converter,
                                                                   ZILKDocumentHandle& document) {
  static_cast<void>(converter);
  // Cleared first, so each failure below leaves the caller with an empty handle rather than an
  // earlier document.
  document.Reset();
  // Features must be told apart before Definition() is asked, since it answers -1 for any
  // identifier that is not a definition.
  if (Is(definition, ScriptedAssemblyKind::kFeature)) {
    const int f = IndexOf(definition);
    if (f >= static_cast<int>(script_.features.size())) return zilk_result::kFailure;
    document = new ScriptedToolDocument(script_.features[f].tool, asks_);
    return zilk_result::kSuccess;
  }
  const int d = Definition(definition);
  if (d < 0 || script_.definitions[d].assembly) return zilk_result::kFailure;
  const ScriptedDefinition& part = script_.definitions[d];
  // Either document takes its description by value, so it works on its own copy and the script
  // stays as it was for the next request.
  document = part.unnamedTypes ? new ScriptedUnnamedTypesDocument(part.part)
                               : new ScriptedSourceDocument(part.part);
  return zilk_result::kSuccess;
}

ZILPResult ScriptedAssemblyExporter::ReleaseDefinitionDocument(ZILKDocumentHandle& document) {
  // Lets go of the caller's handle only; the script keeps the content, so the same definition can
  // be given a new document later.
  document.Reset();
  return zilk_result::kSuccess;
}

// ---- The document
// --------------------------------------------------------------------------------

ZILPResult ScriptedAssemblyDocument::GetType(ZILKString& type) {
  type = ZILKString("SCRIPTED");
  return zilk_result::kSuccess;
}

ZILPResult ScriptedAssemblyDocument::GetSupportedExportRepTypes(ZILKRepTypes& types) {
  return types.Add(ZILKRepType(zilk_rep_type::kAssembly));
}

ZILPResult ScriptedAssemblyDocument::GetVantorExportRep(const ZILKRepType& type,
                                                        ZILKExportRepresentation*& exporter) {
  // Cleared before the type is checked, so an unsupported type leaves a null pointer.
  exporter = nullptr;
  if (type != ZILKRepType(zilk_rep_type::kAssembly)) return zilk_result::kUnsupportedRepType;
  // Each request makes a new exporter, but all of them write to the same asks_, so the counts add
  // up across exporters of this document.
  exporter = new ScriptedAssemblyExporter(this, script_, asks_);
  return zilk_result::kSuccess;
}

}  // namespace zilktest
