// ZILKDefaultAssemblyExporter: definition document types and unique parts by walking.
#include <set>
#include <vector>

#include "dravo/zilk_assembly_exporter.h"

// Answers assembly questions by walking the exporter's own component calls. A definition's
// document type is taken from this exporter's document, whichever definition is asked about. Both
// GetUniquePartsCount methods use CollectParts, which follows instances to their definitions and
// gathers the parts in a set, so repeated use of a part counts once.
ZILPResult ZILKDefaultAssemblyExporter::GetDefinitionDocumentType(const ZILKIdentifier&,
                                                                  ZILKString& type) {
  ZILKDocument* document = GetDocument();
  return document ? document->GetType(type) : ZILPResult(zilk_result::kNullArgument);
}

namespace {

// Adds the definitions reachable from `start` (itself included) that are parts.
ZILPResult CollectParts(ZILKAssemblyExporter& exporter, const ZILKIdentifier& start,
                        std::set<uintptr_t>& seen, std::set<uintptr_t>& parts) {
  // An explicit stack replaces recursion, so deep assemblies do not use up the call stack.
  std::vector<ZILKIdentifier> stack{start};
  while (!stack.empty()) {
    const ZILKIdentifier definition = stack.back();
    stack.pop_back();
    // The seen set skips definitions already handled, which saves work on shared subassemblies and
    // also ends the walk if definitions form a cycle. Identity is the entity value, not the
    // identifier object.
    if (!definition.IsValid() || !seen.insert(definition.GetEntityValue()).second) continue;
    bool assembly = false;
    ZILPResult result = exporter.IsAssemblyDefinition(definition, assembly);
    if (result.IsFailure()) return result;
    if (!assembly) {
      parts.insert(definition.GetEntityValue());
      continue;
    }
    int count = 0;
    if ((result = exporter.GetComponentsCount(definition, count)).IsFailure()) return result;
    for (int i = 0; i < count; ++i) {
      ZILKIdentifier instance, child;
      if ((result = exporter.GetComponent(definition, i, instance)).IsFailure()) return result;
      if ((result = exporter.GetDefinition(instance, child)).IsFailure()) return result;
      stack.push_back(child);
    }
  }
  return zilk_result::kSuccess;
}

}  // namespace

ZILPResult ZILKDefaultAssemblyExporter::GetUniquePartsCount(int& count) {
  int roots = 0;
  ZILPResult result = GetComponentsCount(roots);
  if (result.IsFailure()) return result;
  // The sets are shared by all roots. If one root uses parts P and Q and another uses Q and R, the
  // count is 3, not 4.
  std::set<uintptr_t> seen, parts;
  for (int i = 0; i < roots; ++i) {
    ZILKIdentifier instance, definition;
    if ((result = GetComponent(i, instance)).IsFailure()) return result;
    if ((result = GetDefinition(instance, definition)).IsFailure()) return result;
    if ((result = CollectParts(*this, definition, seen, parts)).IsFailure()) return result;
  }
  count = static_cast<int>(parts.size());
  return zilk_result::kSuccess;
}

ZILPResult ZILKDefaultAssemblyExporter::GetUniquePartsCount(const ZILKIdentifier& definition,
                                                            int& count) {
  // A valid definition that is itself a part gives 1, because the walk includes its starting
  // point.
  if (!definition.IsValid()) return zilk_result::kFailure;
  std::set<uintptr_t> seen, parts;
  const ZILPResult result = CollectParts(*this, definition, seen, parts);
  if (result.IsFailure()) return result;
  count = static_cast<int>(parts.size());
  return zilk_result::kSuccess;
}
