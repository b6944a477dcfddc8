// ZILKGenericAssemblyImporter: construction, the identifier hash of its maps, the maps and the
// user options.
#include "representation/exchange/zilkgenericassemblyimporter.h"

#include <cwchar>

#include "gk/gk_option.h"
#include "representation/exchange/ps_useroptionkind.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_hash.h"
#include "zilkbase/zilk_options.h"

// One counter serves the whole process, not one importer, so importers running nested in each
// other would number from the same sequence.
int rootPartCounter = 0;

// The toolkit tables' own mix of an 8-byte key: both halves mixed, then folded (wrapping
// arithmetic, arithmetic right shifts).
uint32_t HashEntityValue(uint64_t value) {
  // The mix is cut to 32 bits, so different entities may share a hash; the maps still tell them
  // apart because they compare the full key.
  return static_cast<uint32_t>(zilk_hash::MixInt64(value));
}

uint32_t HashIdentifierEntity(const ZILKIdentifier& identifier) {
  return HashEntityValue(identifier.GetEntityValue());
}

bool EqualIdentifierEntity(const ZILKIdentifier& a, const ZILKIdentifier& b) {
  return a.GetEntityValue() == b.GetEntityValue();
}

ZILKGenericAssemblyImporter::ZILKGenericAssemblyImporter(Ps_DocumentTag* document)
    : ZILKDefaultAssemblyImporter(document), document_(document) {}

// The base is built afresh from the document instead of being copied, and the maps start empty, so
// a definition the other importer has already translated is not found here.
ZILKGenericAssemblyImporter::ZILKGenericAssemblyImporter(const ZILKGenericAssemblyImporter& other)
    : ZILKDefaultAssemblyImporter(other.document_), document_(other.document_) {}

// The definition documents go with their handles; their kernel entities stay in the session
// (the documents were made with non-captive native data).
ZILKGenericAssemblyImporter::~ZILKGenericAssemblyImporter() {
  // These pointers are only cleared, never deleted: the importer owns neither the exporters nor
  // the target document.
  exporter_ = nullptr;
  featureExporter_ = nullptr;
  document_ = nullptr;
}

Ps_UserOptionKind ZILKGenericAssemblyImporter::UserOptionKind(const wchar_t* name) {
  // The null test must come first, as wcscmp needs a real string. The match is exact and
  // case-sensitive, and the literal has to stay equal to the one ProcessUserOptions asks for.
  return name != nullptr && std::wcscmp(name, L"TranslateAssemblyFeatures") == 0
             ? Ps_UserOptionKind::kBool
             : Ps_UserOptionKind::kUnknown;
}

ZILPResult ZILKGenericAssemblyImporter::ProcessUserOptions() {
  ZILKOption* option = nullptr;
  ZILPResult result = GetUserOption(ZILKString("TranslateAssemblyFeatures"), option);
  // Without the option the connector's setting stays as it was, and the lookup's own result is
  // passed on.
  if (result.IsFailure() || option == nullptr) return result;
  ZILKValue value;
  if ((result = option->GetValue(value)).IsFailure()) return result;
  bool on = false;
  if (value.GetValue(on).IsFailure()) on = false;  // a value that holds no boolean reads false
  Gk_Option* connector = Ps_OptionDoc::TranslateAssemblyFeatures;
  if (connector == nullptr) return zilk_result::kNotFound;
  return connector->SetValue(on);
}

ZILPResult ZILKGenericAssemblyImporter::SetExporterOptions(ZILKExportRepresentation* exporter) {
  static_cast<void>(exporter);  // the assembly exporter takes no converter defaults
  return zilk_result::kSuccess;
}

bool ZILKGenericAssemblyImporter::FindDefinitionDocument(const ZILKIdentifier& definition,
                                                         ZILKDocumentHandle& document) const {
  const auto found = definitionDocuments_.find(definition.GetEntityValue());
  // On a miss the caller's handle is left unchanged, so the return value has to be tested.
  if (found == definitionDocuments_.end()) return false;
  document = found->second;
  return true;
}

bool ZILKGenericAssemblyImporter::AddDefinitionDocument(const ZILKIdentifier& definition,
                                                        ZILKDocumentHandle document) {
  const uintptr_t key = definition.GetEntityValue();
  // emplace never overwrites, and a key is noted for the current root only if this call inserted
  // it. A definition kept from root 0 and met again under root 1 is therefore not listed for root
  // 1, and rolling root 1 back leaves it in place.
  if (!definitionDocuments_.emplace(key, document).second) return false;
  root_.definitions.push_back(key);
  return true;
}

const ZILKDynamicArray<int>* ZILKGenericAssemblyImporter::FindInstanceTags(
    const ZILKIdentifier& instance) const {
  const auto found = instanceTags_.find(instance.GetEntityValue());
  // The pointer leads into the map itself: it survives later insertions but not the erasing of its
  // entry by ForgetRoot.
  return found == instanceTags_.end() ? nullptr : &found->second;
}

void ZILKGenericAssemblyImporter::RecordInstances(const ZILKIdentifier& instance,
                                                  const ZILKDynamicArray<int>& tags) {
  const uintptr_t key = instance.GetEntityValue();
  // The first recording for an instance stands; tags passed later for the same key are dropped.
  if (instanceTags_.emplace(key, tags).second) root_.instances.push_back(key);
}

void ZILKGenericAssemblyImporter::ForgetRoot() {
  for (uintptr_t key : root_.definitions) definitionDocuments_.erase(key);
  for (uintptr_t key : root_.instances) instanceTags_.erase(key);
  // The record is emptied last, after both loops have read it, so that a later rollback does not
  // erase these keys again.
  root_ = RootRecord();
}
