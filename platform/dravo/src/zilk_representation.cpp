// ZILKRepresentation: base behaviour and the registry of representation factories.
#include "dravo/zilk_representation.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_document.h"
#include "dravo/zilk_export_representation.h"
#include "dravo/zilk_import_representation.h"
#include "zilk_options_bridge.h"

// Gives representations their own options, created when first needed, and keeps one shared table
// of factories found by class name and factory name. An option that is set goes into the object's
// own set and then on to the option registry, while user options are asked of the converter
// reached through the document. A factory has to be registered before LoadRepresentation can find
// it; the typed overloads load the same way and then check which kind of object was made.
ZILKRepresentation::ZILKRepresentation(ZILKDocument* document) : document_(document) {}

// The options are copied into a new object, so later changes to one representation's set do not
// show in the other; the document pointer is shared.
ZILKRepresentation::ZILKRepresentation(const ZILKRepresentation& other)
    : ZILKReferenceCount(other),
      document_(other.document_),
      options_(other.options_ ? std::make_unique<ZILKOptions>(*other.options_) : nullptr) {}

ZILKRepresentation& ZILKRepresentation::operator=(const ZILKRepresentation& other) {
  if (this == &other) return *this;
  document_ = other.document_;
  // Replacing the set destroys the old one, so a pointer obtained earlier through GetOptions must
  // not be used after an assignment.
  options_ = other.options_ ? std::make_unique<ZILKOptions>(*other.options_) : nullptr;
  return *this;
}

ZILKRepresentation::~ZILKRepresentation() {
  document_ = nullptr;
}

ZILKConverter* ZILKRepresentation::GetTranslationContext() const {
  return document_ ? document_->GetTranslationContext() : nullptr;
}

ZILKDocumentFactory* ZILKRepresentation::GetDocumentFactory() const {
  ZILKConverter* converter = GetTranslationContext();
  return converter ? converter->GetDocumentFactory() : nullptr;
}

ZILPResult ZILKRepresentation::InitializeOptions() {
  if (!options_) options_ = std::make_unique<ZILKOptions>();
  return zilk_result::kSuccess;
}

// The representation keeps ownership of the set. The pointer is null, with kNotFound, until
// InitializeOptions or SetOption has created one.
ZILPResult ZILKRepresentation::GetOptions(ZILKOptions*& options) {
  options = options_.get();
  return options ? zilk_result::kSuccess : zilk_result::kNotFound;
}

ZILPResult ZILKRepresentation::SetOption(const ZILKString& name, const ZILKValue& value) {
  if (name.IsEmpty()) return zilk_result::kNullArgument;
  if (value.IsEmpty()) return zilk_result::kInvalidValue;
  (void)InitializeOptions();
  // Stored here first because SetRegistered also answers success for a name the registry does not
  // know, and then this is the only place the value is kept.
  const ZILPResult result = options_->AddOption(name, value);
  if (result.IsFailure()) return result;
  return zilk_options_bridge::SetRegistered(zilk_options_bridge::RegistryKey(document_, name),
                                            value);
}

ZILPResult ZILKRepresentation::GetOption(const ZILKString& name, ZILKOption*& option) {
  option = nullptr;
  if (!options_) return zilk_result::kNotFound;
  return options_->GetOption(name, option);
}

ZILPResult ZILKRepresentation::GetUserOption(const ZILKString& name, ZILKOption*& option) {
  option = nullptr;
  ZILKConverter* converter = GetTranslationContext();
  if (converter == nullptr) return zilk_result::kNotFound;
  return converter->GetUserOption(name, option);
}

ZILPResult ZILKRepresentation::ProcessUserOptions() {
  return zilk_result::kSuccess;
}

namespace {

using Key = std::pair<std::string, std::string>;

// Sibling libraries register from their static initialisers, so the registry is built on first
// use rather than at load, whatever the order in which libraries load.
struct Registry {
  // Guards factories; registering, unregistering and lookup each hold it while they touch the map.
  std::mutex mutex;
  std::map<Key, ZILKRepresentation::Factory> factories;
};

Registry& GetRegistry() {
  static Registry* registry =
      new Registry();  // never destroyed: unregistering at unload stays safe
  return *registry;
}

bool IsName(const char* name) {
  return name != nullptr && name[0] != '\0';
}

}  // namespace

ZILPResult ZILKRepresentation::RegisterFactory(const char* className, const char* factoryName,
                                               Factory factory) {
  if (!IsName(className) || !IsName(factoryName) || factory == nullptr) {
    return zilk_result::kNullArgument;
  }
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  // emplace leaves an existing entry alone, so a second registration under the same two names is
  // refused and the first factory stays in force.
  const bool inserted = registry.factories.emplace(Key(className, factoryName), factory).second;
  return inserted ? zilk_result::kSuccess : zilk_result::kInvalidValue;
}

ZILPResult ZILKRepresentation::UnregisterFactory(const char* className, const char* factoryName) {
  if (!IsName(className) || !IsName(factoryName)) return zilk_result::kNullArgument;
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  return registry.factories.erase(Key(className, factoryName)) ? zilk_result::kSuccess
                                                               : zilk_result::kNotFound;
}

ZILPResult ZILKRepresentation::LoadRepresentation(const char* className, const char* factoryName,
                                                  ZILKDocument* document,
                                                  ZILKRepresentation*& representation) {
  representation = nullptr;
  if (!IsName(className) || !IsName(factoryName)) return zilk_result::kNullArgument;
  // The factory is copied out under the lock and called after its release. std::mutex is not
  // recursive, so a factory that itself registers or loads a representation would otherwise block
  // on it.
  Factory factory = nullptr;
  {
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.factories.find(Key(className, factoryName));
    if (found == registry.factories.end()) return zilk_result::kNotFound;
    factory = found->second;
  }
  ZILKRepresentation* made = nullptr;
  const ZILPResult result = factory(document, made);
  if (result.IsFailure()) {
    // A failing factory may already have set the pointer; the caller gets only the error, so the
    // object is deleted here.
    delete made;
    return result;
  }
  if (made == nullptr) return zilk_result::kFailure;  // a factory that made nothing has failed
  representation = made;
  return result;
}

namespace {
template <class Typed>
ZILPResult LoadTyped(const char* className, const char* factoryName, ZILKDocument* document,
                     Typed*& representation, bool exporter) {
  representation = nullptr;
  ZILKRepresentation* made = nullptr;
  const ZILPResult result =
      ZILKRepresentation::LoadRepresentation(className, factoryName, document, made);
  if (result.IsFailure()) return result;
  // made cannot be null at this point, since a successful load without an object was turned into
  // kFailure. Both the object's own answer and its actual class must fit the requested kind,
  // otherwise it is deleted and the caller's pointer stays null.
  Typed* typed = made->IsExporter() == exporter ? dynamic_cast<Typed*>(made) : nullptr;
  if (typed == nullptr) {
    delete made;
    return zilk_result::kUnsupportedRepType;
  }
  representation = typed;
  return result;
}
}  // namespace

// Passing true demands an exporter: an importer registered under these names is created, found
// unfit and answered with kUnsupportedRepType.
ZILPResult ZILKRepresentation::LoadRepresentation(const char* className, const char* factoryName,
                                                  ZILKDocument* document,
                                                  ZILKExportRepresentation*& representation) {
  return LoadTyped(className, factoryName, document, representation, true);
}

ZILPResult ZILKRepresentation::LoadRepresentation(const char* className, const char* factoryName,
                                                  ZILKDocument* document,
                                                  ZILKImportRepresentation*& representation) {
  return LoadTyped(className, factoryName, document, representation, false);
}
